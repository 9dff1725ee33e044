// The parser of received game texts: one table row per form and the reading
// rules around them (positions, optional attributes, caps, name checks).
#include "GameMessages.h"
#include "GameProtocol.h"
#include "GameConvert.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A received text: name, then the body elements.
std::string Msg(const std::string& name, const std::string& body = "") {
    // The name must be the first attribute, since the parser takes it by position. An empty body
    // gives a self-closed Message element, which the tests use for forms whose elements are all
    // missing.
    std::string head = R"(<GameMessage game="QTZ"><Message name=")" + name + R"(" type="Request")";
    if (body.empty()) return head + "/></GameMessage>";
    return head + ">" + body + "</Message></GameMessage>";
}

std::unique_ptr<CMessage> ParseText(const std::string& text) {
    CGameProtocol protocol;
    return std::unique_ptr<CMessage>(protocol.Parse(text.data(), static_cast<int>(text.size())));
}

// Parses text and checks that it gave a record of class T with its code.
template <typename T> std::unique_ptr<T> As(const std::string& text, int code) {
    // A missing message or a wrong class gives a failure and null, so callers must assert the
    // result before using it. A wrong code alone is recorded and the record is still returned.
    std::unique_ptr<CMessage> m = ParseText(text);
    if (!m) {
        ADD_FAILURE() << "no message from " << text;
        return nullptr;
    }
    EXPECT_EQ(m->type, code);
    // Cast before giving up ownership: if the class is wrong, m still holds the record and deletes
    // it on return.
    T* t = dynamic_cast<T*>(m.get());
    if (!t) {
        ADD_FAILURE() << "wrong class for " << text;
        return nullptr;
    }
    m.release();
    return std::unique_ptr<T>(t);
}

// Declares m in the enclosing scope, so it can stand once per scope; further records in the same
// test use As directly. The assertion returns from the function on failure, so the macro needs a
// function returning void.
#define PARSE(T, code, text)                                                                       \
    auto m = As<T>(text, code);                                                                    \
    ASSERT_TRUE(m)

// The parentheses of this call keep the commas of a braced list from splitting the arguments of
// EXPECT_EQ, and the vector type allows a direct comparison.
std::vector<int> V(std::initializer_list<int> v) {
    return v;
}

// ---------------------------------------------------------------- the forms

TEST(ParseForm, ValidateFailed) {
    PARSE(CValidateFaileMsg, 0, Msg("ValidateFailed", R"(<failed reason="bad ticket"/>)"));
    EXPECT_EQ(m->reason, "bad ticket");
}

TEST(ParseForm, ValidateSuccess) {
    PARSE(CValidateSuccessMsg, 1, Msg("ValidateSuccess", R"(<GameInfo GameType="2"/>)"));
    EXPECT_EQ(m->gameType, "2");
    // Without a GameInfo element the form still gives a record, with an empty gameType.
    auto bare = As<CValidateSuccessMsg>(Msg("ValidateSuccess"), 1);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->gameType, "");
}

TEST(ParseForm, KickPlayer) {
    PARSE(CKickPlayerMsg, 2,
          Msg("KickPlayer", R"(<kick reason="dup" closeclient="True" reconnect="True"/>)"));
    EXPECT_EQ(m->reason, "dup");
    EXPECT_EQ(m->closeClient, 1);
    EXPECT_EQ(m->reconnect, 1);
    // "True" is compared case-sensitively.
    auto lower = As<CKickPlayerMsg>(
        Msg("KickPlayer", R"(<kick reason="x" closeclient="true" reconnect="False"/>)"), 2);
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->closeClient, 0);
    EXPECT_EQ(lower->reconnect, 0);
}

// The first five attributes stand in a fixed order and the last four are optional. The three
// players carry four, none and two of them, to cover a full, a bare and a partly filled tail.
const char kDeskPlayer1[] =
    R"(<player id="1001" seat="0" money="1500.5" ready="True" ip="16777343")"
    R"( IPLocation="Beijing" IPDetail="Telecom" sex="1" nickName="Lin"/>)";
const char kDeskPlayer2[] = R"(<player id="1002" seat="1" money="-20" ready="False" ip="-5"/>)";
const char kDeskPlayer3[] =
    R"(<player id="1003" seat="2" money="7" ready="true" ip="12" IPLocation="L" IPDetail="D"/>)";

TEST(ParseForm, DeskPlayerInfo) {
    PARSE(CDeskInfoMsg, 3,
          Msg("DeskPlayerInfo", std::string(R"(<desk stake="100" memberId="m9" visible="1")"
                                            R"( ShowCard="0"/>)") +
                                    kDeskPlayer1 + kDeskPlayer2 + kDeskPlayer3));
    EXPECT_EQ(m->stake, "100");
    EXPECT_EQ(m->memberId, "m9");
    EXPECT_EQ(m->visible, 1);
    EXPECT_EQ(m->showCard, 0);
    ASSERT_EQ(m->playerCount, 3);
    // Players are stored in parallel arrays in the order received: index 0 of id, seat, money and
    // the rest belongs to the first player element.
    EXPECT_EQ(m->id[0], "1001");
    EXPECT_EQ(m->seat[0], 0);
    EXPECT_DOUBLE_EQ(m->money[0], 1500.5);
    EXPECT_EQ(m->ready[0], 1);
    EXPECT_EQ(m->ip[0], 16777343);
    EXPECT_EQ(m->ipLocation[0], "Beijing");
    EXPECT_EQ(m->ipDetail[0], "Telecom");
    EXPECT_EQ(m->sex[0], 1);
    EXPECT_EQ(m->nickName[0], "Lin");
    EXPECT_EQ(m->id[1], "1002");
    EXPECT_DOUBLE_EQ(m->money[1], -20.0);
    EXPECT_EQ(m->ready[1], 0);
    EXPECT_EQ(m->ip[1], -5);
    EXPECT_EQ(m->ipLocation[1], "");
    // Left-out optional attributes leave empty text, and a left-out sex reads 0, as for the third
    // player below.
    EXPECT_EQ(m->nickName[1], "");
    EXPECT_EQ(m->ready[2], 0); // "true" is not "True"
    EXPECT_EQ(m->ipLocation[2], "L");
    EXPECT_EQ(m->ipDetail[2], "D");
    EXPECT_EQ(m->sex[2], 0);
}

TEST(ParseForm, DeskPlayerInfoKeepsThreePlayersAtMost) {
    PARSE(CDeskInfoMsg, 3,
          Msg("DeskPlayerInfo",
              std::string(R"(<desk stake="5" memberId="m"/>)") + kDeskPlayer1 + kDeskPlayer2 +
                  kDeskPlayer3 + R"(<player id="1004" seat="3" money="1" ready="True" ip="1"/>)"));
    // The fourth player is dropped instead of replacing an earlier one, so index 2 still holds
    // 1003.
    EXPECT_EQ(m->playerCount, 3);
    EXPECT_EQ(m->id[2], "1003");
    // Only stake and memberId sent: both flags stay -1.
    EXPECT_EQ(m->visible, -1);
    EXPECT_EQ(m->showCard, -1);
}

TEST(ParseForm, DeskPlayerInfoStopsAtAnotherElement) {
    PARSE(CDeskInfoMsg, 3,
          Msg("DeskPlayerInfo", std::string(R"(<desk stake="5"/>)") + kDeskPlayer1 +
                                    R"(<watcher id="9"/>)" + kDeskPlayer2));
    // The watcher element ends the player list for good: 1002 follows it but is not picked up, and
    // its slot keeps the initial empty id.
    EXPECT_EQ(m->playerCount, 1);
    EXPECT_EQ(m->memberId, "");
    EXPECT_EQ(m->id[1], "");
}

TEST(ParseForm, GameStart) {
    PARSE(CStartGameMsg, 4, Msg("GameStart", R"(<player RoomID="1" DeskID="2"/>)"));
}

TEST(ParseForm, BeginChouPai) {
    PARSE(CNotifySelCardMsg, 5, Msg("BeginChouPai"));
}

TEST(ParseForm, ChouPai) {
    PARSE(CSelCardResultMsg, 6,
          Msg("ChouPai", R"(<player id="1002"/><card number="14" suit="3"/>)"));
    EXPECT_EQ(m->id, "1002");
    EXPECT_EQ(m->number, 14);
    EXPECT_EQ(m->suit, 3);
}

TEST(ParseForm, BeginJiaoFen) {
    PARSE(CNotifyCallScoreMsg, 7, Msg("BeginJiaoFen", R"(<player id="1001" remainTime="15"/>)"));
    EXPECT_EQ(m->id, "1001");
    EXPECT_EQ(m->remainTime, 15);
    // A left-out remainTime reads 0, so a reader of the record cannot tell it from a sent 0.
    auto bare = As<CNotifyCallScoreMsg>(Msg("BeginJiaoFen", R"(<player id="1001"/>)"), 7);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->remainTime, 0);
}

TEST(ParseForm, JiaoFen) {
    PARSE(CCallScoreResultMsg, 8, Msg("JiaoFen", R"(<player id="1001" score="2"/>)"));
    EXPECT_EQ(m->id, "1001");
    EXPECT_EQ(m->score, 2);
}

// Card i gets the value firstValue + i % 15 and the suit i % 4, so both repeat. With the default
// start, card 14 is value 17 in suit 2 and card 15 is value 3 in suit 3.
std::string Cards(int count, int firstValue = 3) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<card number=\"" + IntToString(firstValue + i % 15) + "\" suit=\"" +
             IntToString(i % 4) + "\"/>";
    return s;
}

TEST(ParseForm, SendCard) {
    PARSE(CSendCardMsg, 9, Msg("SendCard", R"(<player id="1001"/>)" + Cards(17)));
    EXPECT_EQ(m->id, "1001");
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(m->number[i], 3 + i % 15) << i;
        EXPECT_EQ(m->suit[i], i % 4) << i;
    }
}

TEST(ParseForm, SendCardStoresTheFirstSeventeen) {
    PARSE(
        CSendCardMsg, 9,
        Msg("SendCard", R"(<player id="1001"/>)" + Cards(17) + R"(<card number="99" suit="99"/>)"));
    // Slot 16 must still hold the seventeenth card, 3 + 1 = 4 in suit 0. If the extra card
    // overwrote the last slot it would read 99.
    EXPECT_EQ(m->number[16], 3 + 16 % 15);
    EXPECT_EQ(m->suit[16], 0);
}

TEST(ParseForm, SendRemainCard) {
    PARSE(CSendRemainCardMsg, 10, Msg("SendRemainCard", R"(<player id="1003"/>)" + Cards(3, 15)));
    EXPECT_EQ(m->id, "1003");
    EXPECT_EQ(m->cardCount, 3);
    EXPECT_EQ(m->number[0], 15);
    EXPECT_EQ(m->number[2], 17);
    EXPECT_EQ(m->suit[2], 2);
}

TEST(ParseForm, SendRemainCardStoresEightAtMost) {
    PARSE(CSendRemainCardMsg, 10, Msg("SendRemainCard", R"(<player id="1003"/>)" + Cards(11)));
    // Eleven cards are sent and the count stops at the eight stored, so it can serve as the loop
    // bound for the arrays. The eighth card has the value 3 + 7 = 10.
    EXPECT_EQ(m->cardCount, 8);
    EXPECT_EQ(m->number[7], 10);
}

TEST(ParseForm, BeginChuPai) {
    PARSE(CNotifyCardOutMsg, 11, Msg("BeginChuPai", R"(<player id="1002" remainTime="30"/>)"));
    EXPECT_EQ(m->id, "1002");
    EXPECT_EQ(m->remainTime, 30);
}

TEST(ParseForm, ChuPaiFailed) {
    PARSE(CRejectCardOutMsg, 12, Msg("ChuPaiFailed", R"(<player id="1001"/>)"));
    EXPECT_EQ(m->id, "1001");
}

TEST(ParseForm, ChuPai) {
    PARSE(CCardOutResultMsg, 13,
          Msg("ChuPai", R"(<player id="1002"/><card number="5" suit="3"/>)"
                        R"(<card number="5" suit="1"/><card number="9" suit="0"/>)"));
    EXPECT_EQ(m->id, "1002");
    // The two vectors run in parallel in the order received: numbers[1] and suits[1] together are
    // the card 5 in suit 1.
    EXPECT_EQ(m->numbers, V({5, 5, 9}));
    EXPECT_EQ(m->suits, V({3, 1, 0}));
}

TEST(ParseForm, ChuPaiPass) {
    // A play without cards is a valid message, not a failed parse; empty lists are how the record
    // shows a pass.
    PARSE(CCardOutResultMsg, 13, Msg("ChuPai", R"(<player id="1002"/>)"));
    EXPECT_TRUE(m->numbers.empty());
    EXPECT_TRUE(m->suits.empty());
}

TEST(ParseForm, ChuPaiKeepsEveryCardAsReceived) {
    // The parser keeps what arrives; the card model refuses impossible cards.
    PARSE(CCardOutResultMsg, 13,
          Msg("ChuPai", R"(<player id="1"/>)" + Cards(25) + R"(<card number="400" suit="-2"/>)"));
    // 25 generated cards plus the odd one stay below the cap of 54, so none is dropped. Readers of
    // the record must expect numbers and suits outside the deck.
    EXPECT_EQ(m->numbers.size(), 26u);
    EXPECT_EQ(m->numbers.back(), 400);
    EXPECT_EQ(m->suits.back(), -2);
}

TEST(ParseForm, ReadyForPlaying) {
    PARSE(CPlayerReadyMsg, 14, Msg("ReadyForPlaying", R"(<player id="1003"/>)"));
    EXPECT_EQ(m->id, "1003");
}

TEST(ParseForm, GameResult) {
    // Cards are nested inside their player element here, so each player ends with its own card
    // list. The second player has none, which must not make the third player's card land in the
    // wrong list.
    PARSE(CGameResultMsg, 15,
          Msg("GameResult",
              R"(<player id="1" score="-40" Bomb="2" ChunTianState="ChunTian" Tax="1.5">)"
              R"(<card number="3" suit="0"/><card number="4" suit="1"/></player>)"
              R"(<player id="2" score="20" Bomb="2" ChunTianState="ChunTian" Tax="2"/>)"
              R"(<player id="3" score="20" Bomb="2" ChunTianState="ChunTian" Tax="0.5">)"
              R"(<card number="17" suit="0"/></player>)"));
    EXPECT_EQ(m->id[0], "1");
    EXPECT_DOUBLE_EQ(m->score[0], -40.0);
    EXPECT_EQ(m->numbers[0], V({3, 4}));
    EXPECT_EQ(m->suits[0], V({0, 1}));
    EXPECT_EQ(m->hasCards[0], 1);
    EXPECT_EQ(m->hasCards[1], 0);
    EXPECT_TRUE(m->numbers[1].empty());
    EXPECT_EQ(m->hasCards[2], 1);
    EXPECT_EQ(m->numbers[2], V({17}));
    EXPECT_EQ(m->bomb, 3); // two bombs plus one for the spring
    EXPECT_EQ(m->chunTianState, 1);
    EXPECT_DOUBLE_EQ(m->tax[0], 1.5);
    EXPECT_DOUBLE_EQ(m->tax[1], 2.0);
    EXPECT_DOUBLE_EQ(m->tax[2], 0.5);
}

TEST(ParseForm, GameResultBombRules) {
    // A Bomb value is raised by one for the exact state "ChunTian" or "FanChun": 2 becomes 3 and 1
    // becomes 2. Without the attribute the result is -1, which keeps "not sent" apart from a sent
    // 0. The state itself becomes 1, 2, or 0 for the other texts.
    struct Case {
        const char* attributes; // of every player element
        int bomb;
        int chunTian;
    } cases[] = {
        {R"(id="1" score="0")", -1, 0},
        {R"(id="1" score="0" Bomb="2" ChunTianState="ChunTian")", 3, 1},
        {R"(id="1" score="0" Bomb="1" ChunTianState="FanChun")", 2, 2},
        {R"(id="1" score="0" Bomb="2" ChunTianState="None")", 2, 0},
        {R"(id="1" score="0" Bomb="2" ChunTianState="chuntian")", 2, 0},
        {R"(id="1" score="0" Bomb="0")", 0, 0},
    };
    for (const Case& c : cases) {
        // The same element stands for all three players, because the last one decides the bomb
        // count.
        std::string p = std::string("<player ") + c.attributes + "/>";
        auto m = As<CGameResultMsg>(Msg("GameResult", p + p + p), 15);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->bomb, c.bomb) << c.attributes;
        EXPECT_EQ(m->chunTianState, c.chunTian) << c.attributes;
        EXPECT_DOUBLE_EQ(m->tax[0], 0.0);
    }
}

// The total score is known by its name after the positional values; a
// player element without it leaves no total.
TEST(ParseForm, GameResultTotalScoreByName) {
    // Bomb, ChunTianState and Tax are read by position and Score comes after them; an attribute
    // between, such as Extra, is passed over. The name is case-sensitive: a second "score" with
    // value 9 gives no total. hasTotal is needed because total is 0 both when nothing was sent and
    // when 0 was.
    struct Case {
        const char* attributes; // of the first player element
        int hasTotal;
        double total;
        double tax;
    } cases[] = {
        {R"(id="1" score="-40" Bomb="0" ChunTianState="0" Tax="1.5" Score="260.5")", 1, 260.5, 1.5},
        {R"(id="1" score="-40" Bomb="0" ChunTianState="0" Tax="1" Extra="x" Score="-7")", 1, -7, 1},
        {R"(id="1" score="-40" Bomb="0" ChunTianState="0" Tax="1")", 0, 0, 1},
        {R"(id="1" score="-40")", 0, 0, 0},
        {R"(id="1" score="-40" Bomb="0" ChunTianState="0" Tax="2" score="9")", 0, 0, 2},
    };
    for (const Case& c : cases) {
        const std::string other = R"(<player id="2" score="20" Bomb="0" ChunTianState="0"/>)";
        auto m = As<CGameResultMsg>(
            Msg("GameResult", std::string("<player ") + c.attributes + "/>" + other + other), 15);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->hasTotal[0], c.hasTotal) << c.attributes;
        EXPECT_DOUBLE_EQ(m->total[0], c.total) << c.attributes;
        EXPECT_DOUBLE_EQ(m->tax[0], c.tax) << c.attributes;
        EXPECT_DOUBLE_EQ(m->score[0], -40.0) << c.attributes;
        EXPECT_EQ(m->hasTotal[1], 0);
        EXPECT_EQ(m->id[2], "2");
    }
}

TEST(ParseForm, GameResultLastPlayerElementDecidesTheBomb) {
    // The first two elements each give 4 + 1 = 5, and the third overwrites that result. A change
    // that keeps the highest or the first value would break this.
    PARSE(CGameResultMsg, 15,
          Msg("GameResult", R"(<player id="1" score="1" Bomb="4" ChunTianState="FanChun"/>)"
                            R"(<player id="2" score="1" Bomb="4" ChunTianState="FanChun"/>)"
                            R"(<player id="3" score="1"/>)"));
    // The third element has no Bomb: the count goes back to -1, the spring stays.
    EXPECT_EQ(m->bomb, -1);
    EXPECT_EQ(m->chunTianState, 2);
}

TEST(ParseForm, GameResultKeepsThreePlayersAtMost) {
    std::string p = R"(<player id="x" score="1"/>)";
    PARSE(CGameResultMsg, 15,
          Msg("GameResult", p + p + R"(<player id="3" score="9"/><player id="4" score="8"/>)"));
    EXPECT_EQ(m->id[2], "3");
    EXPECT_DOUBLE_EQ(m->score[2], 9.0);
}

TEST(ParseForm, MingPai) {
    PARSE(CShowCardMsg, 19, Msg("MingPai", R"(<card number="12" suit="2" index="5"/>)"));
    EXPECT_EQ(m->number, 12);
    EXPECT_EQ(m->suit, 2);
    EXPECT_EQ(m->index, 5);
}

TEST(ParseForm, AutoPlay) {
    PARSE(CAutoPlayMsg, 16, Msg("AutoPlay", R"(<player id="1002"/>)"));
    EXPECT_EQ(m->id, "1002");
}

TEST(ParseForm, CancelAutoPlay) {
    PARSE(CCancelAutoPlayMsg, 17, Msg("CancelAutoPlay", R"(<player id="1002"/>)"));
    EXPECT_EQ(m->id, "1002");
}

TEST(ParseForm, InvalidClientVersion) {
    PARSE(CVersionErroMsg, 20, Msg("InvalidClientVersion"));
}

// Builds the eight attributes that come in fixed order. tail is pasted straight behind autoplay,
// so a non-empty tail must begin with a blank. jiaofen is a parameter because a single blank is
// one of the values to test.
std::string RestorePlayerElement(const std::string& id, const std::string& jiaofen,
                                 const std::string& tail) {
    return R"(<player id=")" + id +
           R"(" seat="1" money="250.25" ready="False" cardnum="17")"
           R"( jiaofen=")" +
           jiaofen + R"(" ip="33" autoplay="False")" + tail + "/>";
}

TEST(ParseForm, RestorePlayer) {
    // The elements follow one fixed order: game, then three pairs of player and lastCards, then
    // mycards and dipai. The second player's empty lastCards element holds its place in the pairs.
    PARSE(
        CReconnectMsg, 18,
        Msg("RestorePlayer",
            R"(<game state="3" memberId="m1" visible="1" ShowCard="0" nowplayer="1002")"
            R"( banker="1003" stake="200" vip="True" gameid="g7" Bomb="2"/>)" +
                RestorePlayerElement("1001", "2",
                                     R"( IPLocation="L1" IPDetail="D1" multiple="4")"
                                     R"( HashAskForLandLord="1" sex="1" nickName="N1")") +
                R"(<lastCards><card number="5" suit="1"/><card number="5" suit="0"/></lastCards>)" +
                RestorePlayerElement("1002", " ", "") + "<lastCards/>" +
                RestorePlayerElement("1003", "3", R"( IPLocation="L3" IPDetail="D3")") +
                R"(<lastCards><card number="16" suit="0"/></lastCards>)"
                R"(<mycards><card number="3" suit="3"/><card number="4" suit="2"/></mycards>)"
                R"(<dipai><card number="14" suit="0"/><card number="15" suit="1"/>)"
                R"(<card number="17" suit="0"/></dipai>)"));
    EXPECT_EQ(m->state, "3");
    EXPECT_EQ(m->memberId, "m1");
    EXPECT_EQ(m->visible, 1);
    EXPECT_EQ(m->showCard, 0);
    EXPECT_EQ(m->nowPlayer, "1002");
    EXPECT_EQ(m->banker, "1003");
    EXPECT_EQ(m->stake, "200");
    EXPECT_EQ(m->vip, 1);
    EXPECT_EQ(m->gameId, "g7");
    EXPECT_EQ(m->bomb, 2);
    EXPECT_EQ(m->id[0], "1001");
    // All three players are sent with seat 1, so the array index comes from the order of the
    // elements and not from the seat.
    EXPECT_EQ(m->seat[0], 1);
    EXPECT_DOUBLE_EQ(m->money[0], 250.25);
    EXPECT_EQ(m->ready[0], 0);
    EXPECT_EQ(m->cardNum[0], 17);
    EXPECT_EQ(m->jiaoFen[0], 2);
    EXPECT_EQ(m->ip[0], 33);
    EXPECT_EQ(m->autoPlay[0], 0);
    EXPECT_EQ(m->ipLocation[0], "L1");
    EXPECT_EQ(m->ipDetail[0], "D1");
    EXPECT_EQ(m->multiple[0], 4);
    EXPECT_EQ(m->askForLandLord[0], 1);
    EXPECT_EQ(m->sex[0], 1);
    EXPECT_EQ(m->nickName[0], "N1");
    EXPECT_EQ(m->lastNumbers[0], V({5, 5}));
    EXPECT_EQ(m->lastSuits[0], V({1, 0}));
    EXPECT_EQ(m->id[1], "1002");
    EXPECT_EQ(m->jiaoFen[1], 0); // a single blank leaves the call at 0
    EXPECT_TRUE(m->lastNumbers[1].empty());
    EXPECT_EQ(m->ipLocation[1], "");
    EXPECT_EQ(m->id[2], "1003");
    EXPECT_EQ(m->jiaoFen[2], 3);
    EXPECT_EQ(m->ipDetail[2], "D3");
    EXPECT_EQ(m->multiple[2], 0);
    EXPECT_EQ(m->lastNumbers[2], V({16}));
    EXPECT_EQ(m->myNumbers, V({3, 4}));
    EXPECT_EQ(m->mySuits, V({3, 2}));
    EXPECT_EQ(m->bottomNumbers, V({14, 15, 17}));
    EXPECT_EQ(m->bottomSuits, V({0, 1, 0}));
}

// Three bare players with the ids a, b and c and empty card lists, so that the tests using it can
// vary the game element alone. Finding c at index 2 shows that reading went on correctly after
// that element.
std::string RestoreTail() {
    return RestorePlayerElement("a", "1", "") + "<lastCards/>" +
           RestorePlayerElement("b", "1", "") + "<lastCards/>" +
           RestorePlayerElement("c", "1", "") + "<lastCards/><mycards/><dipai/>";
}

TEST(ParseForm, RestorePlayerFindsTheOptionalGameValuesByName) {
    // Without memberId, visible and ShowCard are still found.
    auto noMember = As<CReconnectMsg>(
        Msg("RestorePlayer", R"(<game state="2" visible="0" ShowCard="1" nowplayer="a")"
                             R"( banker="b" stake="5" vip="False" gameid="g" Bomb="1"/>)" +
                                 RestoreTail()),
        18);
    ASSERT_TRUE(noMember);
    EXPECT_EQ(noMember->memberId, "");
    // With memberId left out, visible moves up one place and is matched by its name; nowplayer and
    // what follows are then read from the places after ShowCard.
    EXPECT_EQ(noMember->visible, 0);
    EXPECT_EQ(noMember->showCard, 1);
    EXPECT_EQ(noMember->nowPlayer, "a");
    EXPECT_EQ(noMember->vip, 0);
    EXPECT_EQ(noMember->bomb, 1);
    EXPECT_EQ(noMember->id[2], "c");
    EXPECT_EQ(noMember->ready[2], 0);

    // None of the three: the attribute after state is taken as nowplayer.
    auto none = As<CReconnectMsg>(
        Msg("RestorePlayer", R"(<game state="2" nowplayer="b" banker="c" stake="5" vip="1")"
                             R"( gameid="g" Bomb="0"/>)" +
                                 RestoreTail()),
        18);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->memberId, "");
    EXPECT_EQ(none->visible, -1);
    EXPECT_EQ(none->showCard, -1);
    EXPECT_EQ(none->nowPlayer, "b");
    EXPECT_EQ(none->banker, "c");
    EXPECT_EQ(none->vip, 0); // only "True" counts

    // Known only in this order: ShowCard before visible is not found as such.
    auto swapped = As<CReconnectMsg>(
        Msg("RestorePlayer", R"(<game state="2" ShowCard="1" visible="0" nowplayer="a")"
                             R"( banker="b" stake="5" vip="True" gameid="g" Bomb="0"/>)" +
                                 RestoreTail()),
        18);
    ASSERT_TRUE(swapped);
    // Once ShowCard has matched, a later visible is no longer looked for. It keeps -1, and its
    // value is used up by the next value read by place.
    EXPECT_EQ(swapped->showCard, 1);
    EXPECT_EQ(swapped->visible, -1);
    EXPECT_EQ(swapped->nowPlayer, "0"); // visible's value stands where nowplayer is read
}

TEST(ParseForm, RestorePlayerReadyAndAutoPlayAreOnUnlessFalse) {
    // The rule for these two flags is the reverse of the one for ready in DeskPlayerInfo: here
    // only the exact text "False" gives 0, there only "True" gives 1. Empty text and "false"
    // therefore count as on.
    std::string players;
    for (const char* flag : {"True", "", "false"})
        players += R"(<player id="p" seat="0" money="0" ready=")" + std::string(flag) +
                   R"(" cardnum="0" jiaofen="0" ip="0" autoplay=")" + flag + R"("/><lastCards/>)";
    PARSE(CReconnectMsg, 18,
          Msg("RestorePlayer", R"(<game state="1" nowplayer="p" banker="p" stake="1" vip="True")"
                               R"( gameid="g" Bomb="0"/>)" +
                                   players + "<mycards/><dipai/>"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m->ready[k], 1) << k;
        EXPECT_EQ(m->autoPlay[k], 1) << k;
    }
}

TEST(ParseForm, BeginBet) {
    PARSE(CBeginBetMsg, 21, Msg("BeginBet", R"(<bet money="300"/>)"));
    // The money is kept as text here, while PlayerGoal below turns it into a number.
    EXPECT_EQ(m->money, "300");
}

TEST(ParseForm, EndBet) {
    PARSE(CEndBetMsg, 22, Msg("EndBet"));
}

TEST(ParseForm, PlayerGoal) {
    PARSE(CBetResultMsg, 23,
          Msg("PlayerGoal",
              R"(<goal playerid="1002" rank="2" name="Wu" ratio="1.75" money="350"/>)"));
    EXPECT_EQ(m->playerId, "1002");
    EXPECT_EQ(m->rank, 2);
    EXPECT_EQ(m->name, "Wu");
    EXPECT_DOUBLE_EQ(m->ratio, 1.75);
    EXPECT_EQ(m->money, 350);
}

TEST(ParseForm, BetSuccess) {
    PARSE(CBetSuccessMsg, 24, Msg("BetSuccess", R"(<bet text="done" amount="80"/>)"));
    EXPECT_EQ(m->text, "done");
    EXPECT_EQ(m->amount, 80);
}

TEST(ParseForm, CreateGameSuccess) {
    PARSE(CVipCreateSuccessMsg, 25,
          Msg("CreateGameSuccess",
              R"(<player id="1001" roomid="r1" gameid="g42" password="pw" minmoney="5")"
              R"( stack="1" deskName="d"/>)"));
    EXPECT_EQ(m->gameId, "g42");
}

TEST(ParseForm, ReRequestDesk) {
    PARSE(CNotifyRequestDeskMsg, 26, Msg("ReRequestDesk"));
}

TEST(ParseForm, PingDataIsStampedWhenParsed) {
    // The parse is bracketed by two clock readings. Comparing distances from before, in unsigned
    // arithmetic, holds even if the counter wraps in between: with before at 0xFFFFFFF0 and after
    // at 4, the distance is 20.
    uint32_t before = GameTimeNow();
    PARSE(CPingDataMsg, 28, Msg("PingData"));
    uint32_t after = GameTimeNow();
    EXPECT_LE(m->parseTime - before, after - before);
}

TEST(ParseForm, BeginDouble) {
    PARSE(CNotifyCallDoubleMsg, 29, Msg("BeginDouble", R"(<player id="1001" remainTime="9"/>)"));
    EXPECT_EQ(m->id, "1001");
    EXPECT_EQ(m->remainTime, 9);
}

TEST(ParseForm, Double) {
    PARSE(CCallDoubleResultMsg, 30, Msg("Double", R"(<player id="1001" double="True"/>)"));
    EXPECT_EQ(m->id, "1001");
    // The answer is kept as text and not turned into a flag, so a reader must compare it with
    // "True" itself.
    EXPECT_EQ(m->doubleText, "True");
}

TEST(ParseForm, AnswerLeave) {
    // Leaving is refused by the exact text "False" and nothing else in the table; other spellings,
    // a missing attribute and a missing element leave the initial 1.
    struct Case {
        const char* body;
        int allow;
    } cases[] = {
        {R"(<player Allow="False"/>)", 0},
        {R"(<player Allow="True"/>)", 1},
        {R"(<player Allow="false"/>)", 1},
        {R"(<player Allow="no"/>)", 1},
        {R"(<player/>)", 1},
    };
    for (const Case& c : cases) {
        auto m = As<CNotyfyQuitMsg>(Msg("AnswerLeave", c.body), 31);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->allow, c.allow) << c.body;
    }
    auto bare = As<CNotyfyQuitMsg>(Msg("AnswerLeave"), 31);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->allow, 1);
}

TEST(ParseForm, WaittingPlayer) {
    PARSE(CNotyfyWaitingPlayer, 32, Msg("WaittingPlayer", R"(<player memberId="m3" time="12"/>)"));
    EXPECT_EQ(m->memberId, "m3");
    EXPECT_EQ(m->time, 12);
}

TEST(ParseForm, GameNotice) {
    PARSE(CGameNotice, 33, Msg("GameNotice", R"(<Notice body="server restarts at 5"/>)"));
    EXPECT_EQ(m->body, "server restarts at 5");
}

TEST(ParseForm, BeginAskForLandLord) {
    // The attribute is spelled remaintime here and remainTime in the other countdown forms.
    // Reading by place makes both work.
    PARSE(CBankerContestNoticeMsg, 34,
          Msg("BeginAskForLandLord", R"(<player id="1003" remaintime="20"/>)"));
    EXPECT_EQ(m->id, "1003");
    EXPECT_EQ(m->remainTime, 20);
}

TEST(ParseForm, AskForLandLord) {
    PARSE(CBankerContestResultMsg, 35,
          Msg("AskForLandLord", R"(<player id="1003" askforlandlord="True"/>)"));
    EXPECT_EQ(m->id, "1003");
    EXPECT_EQ(m->askForLandLord, 1);
    auto no = As<CBankerContestResultMsg>(
        Msg("AskForLandLord", R"(<player id="1003" askforlandlord="TRUE"/>)"), 35);
    ASSERT_TRUE(no);
    EXPECT_EQ(no->askForLandLord, 0);
}

TEST(ParseForm, Chat) {
    PARSE(CChatMsg, 36,
          Msg("Chat", R"(<Chat sysmsg="1" color="255,0,128" playername="Lin" messageplace="desk")"
                      R"( sendto=" " chatcontent="hi &quot;all&quot;"/>)"));
    EXPECT_EQ(m->sysMsg, 1);
    // The first number goes into the lowest byte and the third into the third byte: 255 + 0 * 256
    // + 128 * 65536 is 0x008000FF.
    EXPECT_EQ(m->color, 0x008000FFu);
    EXPECT_EQ(m->playerName, "Lin");
    EXPECT_EQ(m->sendTo, " ");
    EXPECT_EQ(m->chatContent, "hi \"all\"");
}

TEST(ParseForm, ChatColourText) {
    // A missing part repeats the last one given: "255,7" gives 255, 7, 7 and "9" gives 9 three
    // times. A fourth part is ignored. Each part is cut to its low byte, so 256 becomes 0 and both
    // 511 and -1 become 255, which packs to 0xFFFF00. Letters read as 0.
    struct Case {
        const char* colour;
        uint32_t value;
    } cases[] = {
        {"255,0,128", 0x008000FF}, {"255,7", 0x0707FF},      {"9", 0x090909}, {"", 0},
        {"1,2,3,4", 0x030201},     {"256,511,-1", 0xFFFF00}, {"a,b,c", 0},
    };
    for (const Case& c : cases) {
        auto m = As<CChatMsg>(
            Msg("Chat", std::string(R"(<Chat sysmsg="0" color=")") + c.colour +
                            R"(" playername="p" messageplace="desk" sendto="s" chatcontent="c"/>)"),
            36);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->color, c.value) << c.colour;
    }
}

TEST(ParseForm, WaittingArrange) {
    // This name starts with a small letter, and names are matched with case, so the spelling must
    // stay as it is.
    PARSE(CWaittingArrangeMsg, 37, Msg("waittingArrange", R"(<arrange playerCount="42"/>)"));
    EXPECT_EQ(m->playerCount, 42);
}

TEST(ParseForm, AskPlayerSignUp) {
    PARSE(CAskPlayerSignUpMsg, 38, Msg("AskPlayerSignUp", R"(<Body inform="sign up now"/>)"));
    EXPECT_EQ(m->inform, "sign up now");
}

TEST(ParseForm, MoneyIsNotEnough) {
    // "http://pay.example/add" in Base64.
    PARSE(CMoneyIsnotEnoughMsg, 39,
          Msg("MoneyIsNotEnough",
              R"(<money text="top up" address="aHR0cDovL3BheS5leGFtcGxlL2FkZA=="/>)"));
    EXPECT_EQ(m->text, "top up");
    EXPECT_EQ(m->address, "http://pay.example/add");
}

TEST(ParseForm, RankTopN) {
    // Rows are collected until an element of another name appears, so the row with rank 5 behind
    // it is not read. The second row has no third column.
    PARSE(CRankTopNMsg, 40,
          Msg("RankTopN", R"(<player rank="1" a="Lin" b="900" c="x"/>)"
                          R"(<player rank="2" a="Wu" b="800"/>)"
                          R"(<player rank="3" a="Li" b="700" c="z"/><other rank="4"/>)"
                          R"(<player rank="5" a="no" b="no"/>)"));
    EXPECT_EQ(m->rank, V({1, 2, 3}));
    EXPECT_EQ(m->column1, (std::vector<std::string>{"Lin", "Wu", "Li"}));
    EXPECT_EQ(m->column2, (std::vector<std::string>{"900", "800", "700"}));
    // A missing value is skipped and not stored as empty text, so column3 has two entries for
    // three rows and "z" of the third row sits at index 1. The row index must not be used on this
    // list.
    EXPECT_EQ(m->column3, (std::vector<std::string>{"x", "z"}));
}

TEST(ParseForm, PlayerRank) {
    PARSE(CPlayerRankMsg, 41, Msg("PlayerRank", R"(<rank a="3" b="120" c="won" d="14"/>)"));
    EXPECT_EQ(m->value1, 3);
    EXPECT_EQ(m->value2, 120);
    EXPECT_EQ(m->text, "won");
    EXPECT_EQ(m->value3, 14);
    auto two = As<CPlayerRankMsg>(Msg("PlayerRank", R"(<rank a="3" b="120"/>)"), 41);
    ASSERT_TRUE(two);
    // Unlike other text values, a left-out text gives "0", the initial value of the record, and
    // not an empty text.
    EXPECT_EQ(two->text, "0");
    EXPECT_EQ(two->value3, 0);
}

TEST(ParseForm, DeakRank) {
    PARSE(CDeakRankMsg, 42,
          Msg("DeakRank", R"(<player a="1" b="Lin" c="30"/><player a="2" b="Wu" c="-30"/>)"));
    EXPECT_EQ(m->column1, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(m->column2, (std::vector<std::string>{"Lin", "Wu"}));
    EXPECT_EQ(m->column3, (std::vector<std::string>{"30", "-30"}));
}

TEST(ParseForm, RemainTime) {
    PARSE(CRemainTimeMsg, 43,
          Msg("RemainTime", R"(<time remain="600" stageid="2" cnsttype="5"/>)"));
    EXPECT_EQ(m->remain, 600);
    EXPECT_EQ(m->stageId, 2);
    EXPECT_EQ(m->cnstType, 5);
}

TEST(ParseForm, PlayerMoneyNew) {
    PARSE(CPlayerMoneyNew, 44, Msg("PlayerMoneyNew", R"(<player money="1234.5"/>)"));
    EXPECT_EQ(m->money, "1234.5");
}

// ---------------------------------------------------------------- reading rules

TEST(ParseRules, EachNameHasItsOwnCodeAndEightCodesAreImmediate) {
    // A new form needs its name here and new values for the counts and the highest code below.
    const char* names[] = {"ValidateFailed",
                           "ValidateSuccess",
                           "KickPlayer",
                           "DeskPlayerInfo",
                           "GameStart",
                           "Chat",
                           "BeginChouPai",
                           "ChouPai",
                           "BeginJiaoFen",
                           "JiaoFen",
                           "SendCard",
                           "SendRemainCard",
                           "BeginChuPai",
                           "ChuPai",
                           "ChuPaiFailed",
                           "ReadyForPlaying",
                           "GameResult",
                           "MingPai",
                           "AutoPlay",
                           "CancelAutoPlay",
                           "InvalidClientVersion",
                           "RestorePlayer",
                           "BeginBet",
                           "EndBet",
                           "PlayerGoal",
                           "BetSuccess",
                           "CreateGameSuccess",
                           "ReRequestDesk",
                           "PingData",
                           "BeginDouble",
                           "Double",
                           "AnswerLeave",
                           "WaittingPlayer",
                           "GameNotice",
                           "BeginAskForLandLord",
                           "AskForLandLord",
                           "waittingArrange",
                           "AskPlayerSignUp",
                           "MoneyIsNotEnough",
                           "RankTopN",
                           "PlayerRank",
                           "DeakRank",
                           "RemainTime",
                           "PlayerMoneyNew"};
    ASSERT_EQ(sizeof names / sizeof names[0], 44u);
    std::set<int> codes;
    std::set<int> immediate;
    for (const char* name : names) {
        // Names are sent without any body: each form must give a record even when all its elements
        // are missing.
        std::unique_ptr<CMessage> m = ParseText(Msg(name));
        ASSERT_TRUE(m) << name;
        EXPECT_TRUE(codes.insert(m->type).second) << name;
        if (IsImmediateMessageType(m->type)) immediate.insert(m->type);
    }
    EXPECT_EQ(codes.size(), 44u);
    // 44 different codes from 0 to 44 with 27 left out means that every other number in the range
    // is used.
    EXPECT_EQ(codes.count(27), 0u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 44);
    // Pins the exact set, so a type that becomes immediate or stops being so fails here: AutoPlay
    // 16, CancelAutoPlay 17, PingData 28, AnswerLeave 31, GameNotice 33, waittingArrange 37,
    // AskPlayerSignUp 38 and RemainTime 43.
    EXPECT_EQ(immediate, (std::set<int>{16, 17, 28, 31, 33, 37, 38, 43}));
}

TEST(ParseRules, NewRecordsHaveTheirInitialValues) {
    // These values are what a reader sees when nothing was sent. -1 leaves 0 free as a sent value,
    // allow starts at 1 so that silence permits leaving, and the rank text starts as "0" and not
    // empty.
    CDeskInfoMsg desk;
    EXPECT_EQ(desk.visible, -1);
    EXPECT_EQ(desk.showCard, -1);
    EXPECT_EQ(desk.playerCount, 0);
    CReconnectMsg restore;
    EXPECT_EQ(restore.visible, -1);
    EXPECT_EQ(restore.showCard, -1);
    EXPECT_EQ(CNotyfyQuitMsg().allow, 1);
    EXPECT_EQ(CPlayerRankMsg().text, "0");
    EXPECT_EQ(CKickPlayerMsg().closeClient, 0);
    EXPECT_EQ(CNotifyCallScoreMsg().remainTime, 0);
}

TEST(ParseRules, TextsThatGiveNoMessage) {
    // Several kinds of input end without a record: broken XML, including text after the closing
    // tag; a missing Message element; a name that does not stand first in it; and a name without
    // an exact match, where case and a trailing blank count.
    const std::string texts[] = {
        "",
        "not xml at all",
        R"(<GameMessage game="QTZ"><Message name="AutoPlay"><player id="1"/></Message>)", // open
        R"(<GameMessage game="QTZ"><Message name="AutoPlay"/></GameMessage>trailing)",
        R"(<GameMessage game="QTZ"><Message name="AutoPlay"/></GameMessage)",
        R"(<GameMessage game="QTZ">>)",
        // type first and name second: the type's value is taken as the name
        R"(<GameMessage game="QTZ"><Message type="Request" name="AutoPlay"/></GameMessage>)",
        Msg("autoplay"),
        Msg("AutoPlay "),
        Msg("PlayerLeave", R"(<player playerID="1"/>)"),
        Msg("RefreshPlayerInfo"),
        Msg("GameOver"),
        Msg("PlayerState"),
        Msg("AgencyInfo"),
        Msg("AnonymousClint"),
        Msg("KeepAlive"),
        Msg("Bet"),
        Msg("CreateGameFailed"),
        Msg("EnterDesk"),
        Msg("Anonymousinfo"),
        R"(<GameMessage game="QTZ"/>)",
    };
    for (const std::string& text : texts)
        EXPECT_FALSE(ParseText(text)) << text;
    CGameProtocol protocol;
    // Both arguments are checked: a null text is refused even with a positive length, and a
    // negative length even with well-formed text.
    EXPECT_EQ(protocol.Parse(nullptr, 10), nullptr);
    EXPECT_EQ(protocol.Parse("<a/>", -1), nullptr);
}

TEST(ParseRules, TheGameWordIsNotExamined) {
    auto m = As<CAutoPlayMsg>(
        R"(<GameMessage game="Lobby"><Message name="AutoPlay"><player id="9"/></Message></GameMessage>)",
        16);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "9");
}

TEST(ParseRules, OnlyTheGivenLengthIsRead) {
    // Text behind the closing tag makes a parse fail, as TextsThatGiveNoMessage shows, so success
    // here proves that the given length bounds the reading.
    std::string text = Msg("AutoPlay", R"(<player id="9"/>)") + "garbage after the length";
    CGameProtocol protocol;
    std::unique_ptr<CMessage> m(protocol.Parse(
        text.data(),
        static_cast<int>(text.size() - std::string("garbage after the length").size())));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, 16);
}

TEST(ParseRules, ValuesAreTakenByPositionNotByName) {
    // The record's id is the first attribute and score the second, whatever they are called, and
    // the element name is not checked either. A sender that swaps the two gets "7" as id.
    auto m = As<CCallScoreResultMsg>(Msg("JiaoFen", R"(<who score="7" id="x"/>)"), 8);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "7");
    EXPECT_EQ(m->score, 0); // "x" is no number
}

TEST(ParseRules, MissingElementsAndAttributesReadEmpty) {
    // Attributes that are missing at the end of an element read as empty text, which converts to 0
    // for a rank.
    auto m = As<CBetResultMsg>(Msg("PlayerGoal", R"(<goal playerid="1"/>)"), 23);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->playerId, "1");
    EXPECT_EQ(m->rank, 0);
    EXPECT_EQ(m->name, "");
    auto none = As<CSelCardResultMsg>(Msg("ChouPai"), 6);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->id, "");
    EXPECT_EQ(none->number, 0);
}

TEST(ParseRules, AnElementWithoutAttributesGivesItsText) {
    // Where the first attribute is asked for and the element has none, its text content takes the
    // place of the value.
    auto m = As<CGameNotice>(
        R"(<GameMessage game="QTZ"><Message name="GameNotice"><Notice>plain</Notice></Message></GameMessage>)",
        33);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->body, "plain");
}

TEST(ParseRules, ContainersAndSiblingsAreAllJustTheNextElement) {
    // A card list nested in a container still counts: only names are checked.
    auto m = As<CCardOutResultMsg>(
        Msg("ChuPai",
            R"(<player id="5"><card number="7" suit="1"/></player><card number="8" suit="2"/>)"),
        13);
    ASSERT_TRUE(m);
    // Elements are taken in document order without regard to depth: player, the card 7 inside it,
    // then the card 8 next to it. Both cards join one list.
    EXPECT_EQ(m->numbers, V({7, 8}));
}

TEST(ParseRules, OneMessagePerCallAndNothingKept) {
    // One parser object serves three calls, with a failing text in the middle. The failure must
    // leave nothing behind that disturbs the next call, and the first record stays valid since its
    // owner is the test.
    CGameProtocol protocol;
    std::string a = Msg("AutoPlay", R"(<player id="1"/>)");
    std::string b = Msg("CancelAutoPlay", R"(<player id="2"/>)");
    std::unique_ptr<CMessage> first(protocol.Parse(a.data(), static_cast<int>(a.size())));
    std::unique_ptr<CMessage> bad(protocol.Parse("<x", 2));
    std::unique_ptr<CMessage> second(protocol.Parse(b.data(), static_cast<int>(b.size())));
    ASSERT_TRUE(first);
    EXPECT_FALSE(bad);
    ASSERT_TRUE(second);
    EXPECT_EQ(static_cast<CCancelAutoPlayMsg*>(second.get())->id, "2");
}

} // namespace
