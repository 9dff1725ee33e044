// The reply parser: every reply name, its attribute positions and
// conversions, missing attributes, unknown names and malformed text.
#include "LobbyData.h"
#include "Loomreader.h"
#include "ParseHelpers.h"
#include "RoomDeskList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using lobbytest::ParseAs;
using lobbytest::ParseText;
using lobbytest::Reply;

namespace {

// Feeds reply texts to the parser and checks the message objects that come back. Most tests build
// the text with Reply, from a game value, a message name and a body, and let ParseAs parse it and
// hand back the expected class for the given type number. ParseText serves where null may be the
// right answer, and CLobbyProtocol is called directly where the length or a thrown error matters.
// Fields are filled by attribute position, so attribute names in the bodies are often arbitrary.
// One reply changes the CLobbyData singleton instead of giving a message, and the tests run on the
// fresh-store fixture.
typedef lobbytest::FreshStoreTest ParserTest;

// The attribute is called ticket, but its place after the id is what makes it the key.
TEST_F(ParserTest, LoginKeyTakesTheSecondPosition) {
    auto m = ParseAs<CLoginAckMsg>(
        Reply("LoginKey", "LoginKey", "<player id=\"u1\" ticket=\"K-93f\"/>"), 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->key, "K-93f");
}

// Positions 3 and 4 hold the same word in different letter case, so one text covers both outcomes
// of the exact comparison with "True". There is no tenth attribute, which leaves extra empty.
const char kLoginSuccess9[] =
    "<player name=\"u1\" money=\"1500\" vip=\"True\" locked=\"true\" memberId=\"m77\" "
    "nickName=\"Nick\" sex=\"2\" moneyVesk=\"30\" gouWuJuan=\"4\"/>";

TEST_F(ParserTest, LoginSuccessNinePositions) {
    auto m = ParseAs<CLoginSuccessMsg>(Reply("Login", "LoginSuccess", kLoginSuccess9), 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money, "1500");
    EXPECT_EQ(m->vip, 1);    // exactly "True"
    EXPECT_EQ(m->locked, 0); // "true" is not "True"
    EXPECT_EQ(m->memberId, "m77");
    EXPECT_EQ(m->nickName, "Nick");
    EXPECT_EQ(m->sex, 2);
    EXPECT_EQ(m->moneyVesk, "30");
    EXPECT_EQ(m->gouWuJuan, "4");
    EXPECT_EQ(m->extra, "");
}

// The names a to j carry no meaning here, so the values can only be assigned by counting: b is the
// money, d the locked flag, g the sex and j the extra text. The empty h still takes up position 8.
TEST_F(ParserTest, LoginSuccessTenthPositionFillsExtra) {
    auto m = ParseAs<CLoginSuccessMsg>(
        Reply("Login", "LoginSuccess",
              "<player a=\"u1\" b=\"9\" c=\"false\" d=\"True\" e=\"m1\" f=\"N\" g=\"1x\" h=\"\" "
              "i=\"7\" j=\"more\"/>"),
        1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vip, 0);
    EXPECT_EQ(m->locked, 1);
    EXPECT_EQ(m->sex, 1); // atoi of "1x"
    EXPECT_EQ(m->extra, "more");
}

// The names are real ones in the wrong places. The attribute called money stands first and holds
// "u1", while the one called name stands second and holds "77"; the money field becomes "77". In
// the same way sex="True" is third and sets vip.
TEST_F(ParserTest, LoginSuccessReadsByPositionNotByName) {
    auto m = ParseAs<CLoginSuccessMsg>(
        Reply("Login", "LoginSuccess",
              "<player money=\"u1\" name=\"77\" sex=\"True\" vip=\"x\" locked=\"mem\" "
              "gouWuJuan=\"NN\" nickName=\"3\" memberId=\"mv\" moneyVesk=\"gw\"/>"),
        1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money, "77");
    EXPECT_EQ(m->vip, 1);
    EXPECT_EQ(m->locked, 0);
    EXPECT_EQ(m->memberId, "mem");
    EXPECT_EQ(m->nickName, "NN");
    EXPECT_EQ(m->sex, 3);
    EXPECT_EQ(m->moneyVesk, "mv");
    EXPECT_EQ(m->gouWuJuan, "gw");
}

// Positions beyond the last attribute read as empty text, which then goes through the usual
// conversions: it is not "True", so both flags are 0, and atoi makes the sex 0.
TEST_F(ParserTest, LoginSuccessWithMissingAttributesReadsEmpty) {
    auto m = ParseAs<CLoginSuccessMsg>(
        Reply("Login", "LoginSuccess", "<player name=\"u1\" money=\"5\"/>"), 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->money, "5");
    EXPECT_EQ(m->vip, 0);
    EXPECT_EQ(m->locked, 0);
    EXPECT_EQ(m->memberId, "");
    EXPECT_EQ(m->sex, 0);
    EXPECT_EQ(m->gouWuJuan, "");
    EXPECT_EQ(m->extra, "");
}

// Both replies keep the reason as plain text, unlike EnterRoomFailed, where it is Base64.
TEST_F(ParserTest, LoginFailedAndValidateFailed) {
    auto f = ParseAs<CLoginFailedMsg>(
        Reply("LoginKey", "LoginFailed", "<failed reason=\"bad pass\"/>"), 2);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->reason, "bad pass");
    auto v = ParseAs<CValidateFailMsg>(Reply("QTZ", "ValidateFailed", "<kick reason=\"r9\"/>"), 10);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->reason, "r9");
}

// The message name alone decides: an empty body and one with an unrelated element both give the
// message.
TEST_F(ParserTest, LowClientVersionWhateverTheGameValue) {
    EXPECT_TRUE(ParseAs<CNeedUpdateMsg>(Reply("QTZ", "LowClientVersion", ""), 3));
    EXPECT_TRUE(ParseAs<CNeedUpdateMsg>(Reply("Other", "LowClientVersion", "<x a=\"1\"/>"), 3));
}

TEST_F(ParserTest, ReadyToEnterRoom) {
    auto m = ParseAs<CStartGameMsg>(
        Reply("lobby", "ReadyToEnterRoom", "<player id=\"p1\" ticket=\"T\" roomid=\"1203\"/>"), 4);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "p1");
    EXPECT_EQ(m->ticket, "T");
    EXPECT_EQ(m->roomid, "1203");
}

TEST_F(ParserTest, EnterRoomFailedDecodesTheReason) {
    // 房间已满 in GBK, Base64.
    auto m = ParseAs<CRejectStartGame>(
        Reply("QTZ", "EnterRoomFailed", "<kick id=\"p1\" roomid=\"12\" reason=\"t7+85NLRwvo=\"/>"),
        5);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "p1");
    EXPECT_EQ(m->roomid, "12");
    // The decoded reason stays in GBK, eight bytes for four characters; whoever displays it has to
    // treat it as such. The id and the room id are not decoded.
    EXPECT_EQ(m->reason, "\xB7\xBF\xBC\xE4\xD2\xD1\xC2\xFA");
}

// close and recontect stay texts, "1" and "0"; they are not turned into flags like OnDesk in the
// next test.
TEST_F(ParserTest, KickPlayer) {
    auto m = ParseAs<CPlayerKickMsg>(
        Reply("QTZ", "KickPlayer", "<kick reason=\"dup\" close=\"1\" recontect=\"0\"/>"), 7);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->reason, "dup");
    EXPECT_EQ(m->close, "1");
    EXPECT_EQ(m->recontect, "0");
}

TEST_F(ParserTest, PlayerChangeDesk) {
    auto m = ParseAs<CPlayerChangeMsg>(
        Reply("QTZ", "PlayerChangeDesk",
              "<player PlayerID=\"p1\" niChen=\"N\" RoomID=\"3\" DeskId=\"12\" SeatNo=\"2\" "
              "OnDesk=\"FALSE\" sex=\"1\"/>"),
        9);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->PlayerID, "p1");
    EXPECT_EQ(m->niChen, "N");
    EXPECT_EQ(m->RoomID, "3");
    EXPECT_EQ(m->DeskId, "12");
    EXPECT_EQ(m->SeatNo, "2");
    EXPECT_EQ(m->OnDesk, 0);
    EXPECT_EQ(m->sex, 1);

    auto onDesk =
        ParseAs<CPlayerChangeMsg>(Reply("QTZ", "PlayerChangeDesk", "<player PlayerID=\"p1\"/>"), 9);
    ASSERT_TRUE(onDesk);
    EXPECT_EQ(onDesk->OnDesk, 1); // missing: flag unless false
    // The same missing text gives 0 here but 1 for OnDesk, because sex goes through atoi and
    // OnDesk is zero only for the word false.
    EXPECT_EQ(onDesk->sex, 0);
}

TEST_F(ParserTest, NoticePositionsAndDefaults) {
    auto two = ParseAs<CNoticeMsg>(
        Reply("Lobby", "Notice", "<Notice body=\"SGVsbG8sIHdvcmxk\" style=\"6\"/>"), 11);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->body, "Hello, world");
    EXPECT_EQ(two->style, 6);
    // A missing third position gives "0", not an empty text, so an absent extra cannot be told
    // from one sent as "0".
    EXPECT_EQ(two->extra, "0");

    auto three = ParseAs<CNoticeMsg>(
        Reply("Lobby", "Notice", "<Notice body=\"\" style=\"7\" x=\"a|b\"/>"), 11);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->body, "");
    // The third value is kept as sent: it is neither decoded nor split at the bar.
    EXPECT_EQ(three->extra, "a|b");

    auto one = ParseAs<CNoticeMsg>(Reply("Lobby", "Notice", "<Notice body=\"AP8Q\"/>"), 11);
    ASSERT_TRUE(one);
    // "AP8Q" decodes to the bytes 00 FF 10. The expected string needs its explicit length, since
    // the leading NUL would otherwise make it empty; likewise the body has to be handled by its
    // size, not as a C string.
    EXPECT_EQ(one->body, std::string("\x00\xFF\x10", 3));
    EXPECT_EQ(one->style, 0); // empty value, atoi
    EXPECT_EQ(one->extra, "0");
}

// One attribute text and the flag it must give.
struct FlagCase {
    const char* value;
    int expected;
};

// Joins the store fixture with a parameter, so each value runs as a test of its own on a fresh
// store.
class EnterDeskFlagTest : public ParserTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(EnterDeskFlagTest, SuccessIsFlagUnlessFalse) {
    auto m = ParseAs<CEnterDeskAKMsg>(
        Reply("QTZ", "EnterDeskAK", std::string("<result Success=\"") + GetParam().value + "\"/>"),
        12);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Success, GetParam().expected) << GetParam().value;
}

// The word false gives 0 in any letter case, and the other texts here give 1, including "no", "0"
// and the empty text. "false " with its trailing space gives 1 as well, so the value is not
// trimmed before the comparison.
INSTANTIATE_TEST_SUITE_P(Values, EnterDeskFlagTest,
                         ::testing::Values(FlagCase{"false", 0}, FlagCase{"FALSE", 0},
                                           FlagCase{"False", 0}, FlagCase{"fAlSe", 0},
                                           FlagCase{"true", 1}, FlagCase{"no", 1}, FlagCase{"0", 1},
                                           FlagCase{"", 1}, FlagCase{"false ", 1}));

TEST_F(ParserTest, PlayerState) {
    auto m = ParseAs<CPlayerStateMsg>(
        Reply("QTZ", "PlayerState",
              "<player playerID=\"p\" deskid=\"4\" seatNo=\"1\" ready=\"False\"/>"),
        13);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->playerID, "p");
    EXPECT_EQ(m->deskid, "4");
    EXPECT_EQ(m->seatNo, "1");
    EXPECT_EQ(m->ready, 0);
    // With no attributes at all the message still comes back: the texts are empty and ready is 1,
    // as for an empty Success above.
    auto empty = ParseAs<CPlayerStateMsg>(Reply("QTZ", "PlayerState", "<player/>"), 13);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->playerID, "");
    EXPECT_EQ(empty->ready, 1);
}

// Both replies share one layout, room then desk; the second uses the names a and b to the same
// effect.
TEST_F(ParserTest, GameStartAndGameOver) {
    auto s =
        ParseAs<CGameStartMsg>(Reply("QTZ", "GameStart", "<desk RoomID=\"3\" DeskId=\"12\"/>"), 14);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->RoomID, "3");
    EXPECT_EQ(s->DeskId, "12");
    auto o = ParseAs<CGameOverMsg>(Reply("QTZ", "GameOver", "<desk a=\"4\" b=\"5\"/>"), 15);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->RoomID, "4");
    EXPECT_EQ(o->DeskId, "5");
}

// Two attribute texts and the values they must give. The colour is red + green * 256 + blue *
// 65536, so red is in the low byte.
struct ChatCase {
    const char* sysmsg;
    const char* color;
    int expectedSys;
    uint32_t expectedColour;
};

// Same arrangement as the flag test: fresh store plus one ChatCase for each run.
class ChatTest : public ParserTest, public ::testing::WithParamInterface<ChatCase> {};

TEST_P(ChatTest, SysmsgAndColour) {
    auto m = ParseAs<CLobbyChatMsg>(
        Reply("lobby", "Chat",
              std::string("<desk sysmsg=\"") + GetParam().sysmsg + "\" color=\"" +
                  GetParam().color +
                  "\" playername=\"pl\" messageplace=\"2\" sendto=\"all\" chatcontent=\"c\"/>"),
        16);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->sysmsg, GetParam().expectedSys);
    EXPECT_EQ(m->colour, GetParam().expectedColour) << GetParam().color;
    EXPECT_EQ(m->playername, "pl");
    EXPECT_EQ(m->messageplace, "2");
    EXPECT_EQ(m->sendto, "all");
    EXPECT_EQ(m->chatcontent, "c");
}

// Each colour part keeps its low byte: 300 gives 300 - 256 = 44, and -1 gives 255. Missing or
// empty parts count as 0 without shifting the others, so "1,,3" is 1 + 3 * 65536 = 196609, and a
// fourth number is ignored. For sysmsg only the exact text "1" gives 1; "01" and "true" give 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ChatTest,
    ::testing::Values(ChatCase{"1", "255,0,0", 1, 255u}, ChatCase{"0", "0,255,0", 0, 255u * 256},
                      ChatCase{"true", "0,0,255", 0, 255u * 65536},
                      ChatCase{"01", "10,20,30,40", 0, 10u + 20u * 256 + 30u * 65536},
                      ChatCase{"", "300,0,0", 0, 44u}, ChatCase{"1", "7", 1, 7u},
                      ChatCase{"1", "", 1, 0u}, ChatCase{"1", "1,,3", 1, 1u + 3u * 65536},
                      ChatCase{"1", "-1,2,3", 1, 255u + 2u * 256 + 3u * 65536}));

TEST_F(ParserTest, RoomPlayerListPassesOverTheFirstBodyElement) {
    // The second player stops after three attributes, which leaves its later fields, Money among
    // them, empty.
    const std::string players =
        "<player playerID=\"a\" NiChen=\"A\" sex=\"1\" score=\"10\" Total=\"20\" Win=\"11\" "
        "Lose=\"8\" Draw=\"1\" Disconnected=\"0\" Money=\"500\"/>"
        "<player playerID=\"b\" NiChen=\"B\" sex=\"0\"/>";
    auto m = ParseAs<CRoomPlayerList>(
        Reply("QTZ", "RoomPlayerList", "<Room>" + players + "</Room>"), 17);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->players.size(), 2u);
    const RoomPlayerRecord& a = *m->players[0];
    EXPECT_EQ(a.playerID, "a");
    EXPECT_EQ(a.NiChen, "A");
    EXPECT_EQ(a.sex, 1);
    EXPECT_EQ(a.score, "10");
    EXPECT_EQ(a.Total, "20");
    EXPECT_EQ(a.Win, "11");
    EXPECT_EQ(a.Lose, "8");
    EXPECT_EQ(a.Draw, "1");
    EXPECT_EQ(a.Disconnected, "0");
    EXPECT_EQ(a.Money, "500");
    EXPECT_EQ(m->players[1]->playerID, "b");
    EXPECT_EQ(m->players[1]->Money, "");

    // Without the wrapper, the first player is the one passed over.
    auto bare = ParseAs<CRoomPlayerList>(Reply("QTZ", "RoomPlayerList", players), 17);
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->players.size(), 1u);
    EXPECT_EQ(bare->players[0]->playerID, "b");

    auto empty = ParseAs<CRoomPlayerList>(Reply("QTZ", "RoomPlayerList", "<Room/>"), 17);
    ASSERT_TRUE(empty);
    // A wrapper without players gives a message with an empty list, not null.
    EXPECT_TRUE(empty->players.empty());
}

// The record has the same ten positions as an entry of RoomPlayerList, but here the first body
// element is the one that is read; nothing is passed over.
TEST_F(ParserTest, RefreshPlayerInfoAndPlayerLeave) {
    auto m = ParseAs<CRoomPlayerRef>(
        Reply("QTZ", "RefreshPlayerInfo",
              "<player playerID=\"a\" NiChen=\"A\" sex=\"2\" score=\"1\" Total=\"2\" Win=\"3\" "
              "Lose=\"4\" Draw=\"5\" Disconnected=\"6\" Money=\"7\"/>"),
        18);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->player.playerID, "a");
    EXPECT_EQ(m->player.sex, 2);
    EXPECT_EQ(m->player.Draw, "5");
    EXPECT_EQ(m->player.Money, "7");
    auto leave =
        ParseAs<CRoomPlayerLeave>(Reply("QTZ", "PlayerLeave", "<player playerID=\"z\"/>"), 19);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->playerID, "z");
}

TEST_F(ParserTest, AddGameAndRemoveGame) {
    // The last element is an addgame again but is not reached, because the one named other has
    // ended the list: the result is two games, not three.
    auto add = ParseAs<CAddGameList>(
        Reply("Lobby", "AddGame",
              "<addgame id=\"1\" name=\"QTZ\" chinesename=\"C\" version=\"2\"/>"
              "<addgame id=\"2\" name=\"VNO\"/><other id=\"3\"/><addgame id=\"4\"/>"),
        20);
    ASSERT_TRUE(add);
    ASSERT_EQ(add->games.size(), 2u); // another element ends the list
    EXPECT_EQ(add->games[0]->id, "1");
    EXPECT_EQ(add->games[0]->name, "QTZ");
    EXPECT_EQ(add->games[0]->chinesename, "C");
    EXPECT_EQ(add->games[0]->version, "2");
    EXPECT_EQ(add->games[1]->name, "VNO");
    EXPECT_EQ(add->games[1]->version, "");

    auto remove = ParseAs<CRemoveGameList>(
        Reply("Lobby", "RemoveGame", "<removegame id=\"7\"/><removegame id=\"8\"/>"), 21);
    ASSERT_TRUE(remove);
    // The ids stay texts, in the order sent.
    EXPECT_EQ(remove->gameIds, (std::vector<std::string>{"7", "8"}));
}

// Several names mislead here, and position decides. The eighth, description, is the category 4;
// the ninth, GameId, is the open flag "1"; the eleventh, game, is the game id "9". Anyone adding a
// position must keep this order, or the later fields shift.
TEST_F(ParserTest, AddRoomTwelvePositions) {
    auto m = ParseAs<CAddRoomList>(
        Reply("Lobby", "AddRoom",
              "<addroom id=\"1203\" chinesename=\"R\" ip=\"10.0.0.1,10.0.0.2\" port=\"7000,7001\" "
              "vip=\"false\" playercount=\"55\" style=\"1\" description=\"4\" GameId=\"1\" "
              "closed=\"shut\" game=\"9\" group=\"3\"/>"),
        22);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rooms.size(), 1u);
    const RoomRecord& r = *m->rooms[0];
    EXPECT_EQ(r.id, "1203");
    EXPECT_EQ(r.chinesename, "R");
    // The address and port attributes each hold two values, cut at the comma into a main and an
    // alternate one.
    EXPECT_EQ(r.host, "10.0.0.1");
    EXPECT_EQ(r.alternateHost, "10.0.0.2");
    EXPECT_EQ(r.port, "7000");
    EXPECT_EQ(r.alternatePort, "7001");
    EXPECT_EQ(r.vip, 0);
    EXPECT_EQ(r.playercount, 55);
    EXPECT_EQ(r.style, "1");
    EXPECT_EQ(r.category, 4);
    EXPECT_EQ(r.openFlag, "1");
    EXPECT_EQ(r.closedText, "shut");
    EXPECT_EQ(r.gameId, "9");
    EXPECT_EQ(r.group, "3");
}

// A text to cut, with the two halves expected from it.
struct SplitCase {
    const char* ip;
    const char* host;
    const char* alternate;
};

class RoomSplitTest : public ParserTest, public ::testing::WithParamInterface<SplitCase> {};

// The same text is sent as address and as port, so one expected pair checks that both are cut by
// the same rule. The element ends after four attributes and still gives a room.
TEST_P(RoomSplitTest, HostAndAlternate) {
    auto m = ParseAs<CAddRoomList>(Reply("Lobby", "AddRoom",
                                         std::string("<addroom id=\"1\" n=\"R\" ip=\"") +
                                             GetParam().ip + "\" port=\"" + GetParam().ip + "\"/>"),
                                   22);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rooms.size(), 1u);
    EXPECT_EQ(m->rooms[0]->host, GetParam().host);
    EXPECT_EQ(m->rooms[0]->alternateHost, GetParam().alternate);
    EXPECT_EQ(m->rooms[0]->port, GetParam().host);
    EXPECT_EQ(m->rooms[0]->alternatePort, GetParam().alternate);
}

INSTANTIATE_TEST_SUITE_P(Values, RoomSplitTest,
                         ::testing::Values(SplitCase{"1.2.3.4", "1.2.3.4", "0"},
                                           SplitCase{",5.6.7.8", "", "0"},
                                           SplitCase{"1.2.3.4,", "1.2.3.4", ""},
                                           SplitCase{"a,b,c", "a", "b,c"}, SplitCase{"", "", "0"}));

TEST_F(ParserTest, RemoveRoomAndPlayerCount) {
    auto remove = ParseAs<CRemoveRoomList>(
        Reply("Lobby", "RemoveRoom", "<removeroom id=\"12\"/><removeroom id=\"x\"/>"), 23);
    ASSERT_TRUE(remove);
    // Room ids are not checked to be numbers: "x" is passed on as it came.
    EXPECT_EQ(remove->roomIds, (std::vector<std::string>{"12", "x"}));

    auto counts = ParseAs<CPlayerCountList>(
        Reply("Lobby", "PlayerCount", "<room Ri=\"12\" pc=\"3\"/><room Ri=\"12\" pc=\"3\"/>"), 24);
    ASSERT_TRUE(counts);
    ASSERT_EQ(counts->counts.size(), 2u);
    // Here the values are converted to integers, and a repeated room is kept as a second entry
    // instead of being merged.
    for (PlayerCountEntry* c : counts->counts) {
        EXPECT_EQ(c->roomId, 12);
        EXPECT_EQ(c->playerCount, 3);
    }
    auto none = ParseAs<CPlayerCountList>(Reply("Lobby", "PlayerCount", ""), 24);
    ASSERT_TRUE(none);
    // An empty body still gives a message, with nothing in its list.
    EXPECT_TRUE(none->counts.empty());
}

// Just the second position is Base64; the text before it is taken as it stands.
TEST_F(ParserTest, MoneyIsNotEnoughDecodesTheAddress) {
    auto m = ParseAs<CMoneyIsNotEnoughMsg>(
        Reply("Lobby", "MoneyIsNotEnough",
              "<m text=\"too poor\" url=\"aHR0cDovL3BheS5leGFtcGxlL2NoYXJnZT91PTE=\"/>"),
        25);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "too poor");
    EXPECT_EQ(m->address, "http://pay.example/charge?u=1");
}

// The attributes are again taken by position. Flags follow the false rule, so "FALSE" gives ready
// 0 and "no" gives 1, while the sex "x" gives 0 through atoi.
TEST_F(ParserTest, DeskListBuildsTheDeskModel) {
    auto m = ParseAs<CDeskInfoMsg>(
        Reply("QTZ", "DeskList",
              "<Room AutoArrange=\"False\">"
              "<desk Name=\"D1\" RoomId=\"3\" DeskId=\"1\" playerCount=\"9\" start=\"true\">"
              "<player PlayerId=\"a\" NiChen=\"A\" SeatNo=\"0\" ready=\"FALSE\" sex=\"1\"/>"
              "<player PlayerId=\"b\" NiChen=\"B\" SeatNo=\"2\" ready=\"no\" sex=\"x\"/>"
              "</desk>"
              "<desk Name=\"D2\" RoomId=\"3\" DeskId=\"2\" playerCount=\"0\" start=\"false\"/>"
              "</Room>"),
        8);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->autoArrange, 0);
    ASSERT_NE(m->desks, nullptr);
    std::unique_ptr<CRoomDeskList> desks(m->TakeDesks()); // the consumer takes the list over
    ASSERT_EQ(desks->m_desks.size(), 2u);
    const CRoomDeskInfo& d1 = *desks->m_desks[0];
    EXPECT_EQ(d1.m_name, "D1");
    EXPECT_EQ(d1.m_roomId, "3");
    EXPECT_EQ(d1.m_deskId, "1");
    EXPECT_EQ(d1.m_start, 1);
    // The value comes from the Room element and is handed down to the desk.
    EXPECT_EQ(d1.m_autoArrange, 0);
    // The desk points back at the list holding it. The pointer is still right after TakeDesks,
    // because the list object itself changes hands and is not copied.
    EXPECT_EQ(d1.m_owner, desks.get());
    // The player elements decide the size; the playerCount of 9 in the text has no effect on it.
    ASSERT_EQ(d1.m_players.size(), 2u);
    EXPECT_EQ(d1.m_players[0]->m_playerId, "a");
    EXPECT_EQ(d1.m_players[0]->m_nickname, "A");
    EXPECT_EQ(d1.m_players[0]->m_seatNo, "0");
    EXPECT_EQ(d1.m_players[0]->m_ready, 0);
    EXPECT_EQ(d1.m_players[0]->m_sex, 1);
    EXPECT_EQ(d1.m_players[1]->m_ready, 1);
    EXPECT_EQ(d1.m_players[1]->m_sex, 0);
    const CRoomDeskInfo& d2 = *desks->m_desks[1];
    EXPECT_EQ(d2.m_deskId, "2");
    EXPECT_EQ(d2.m_start, 0);
    EXPECT_TRUE(d2.m_players.empty());
}

// A desk list message deleted before anybody took its list (a reset purging
// the queue) frees the list with it: the host build's LeakSanitizer fails
// this test otherwise. A taken list is the consumer's alone.
TEST_F(ParserTest, DeskListNotTakenIsFreedWithTheMessage) {
    const std::string reply = Reply("QTZ", "DeskList",
                                    "<Room AutoArrange=\"1\"><desk Name=\"D1\" DeskId=\"1\">"
                                    "<player PlayerId=\"a\"/></desk></Room>");
    {
        // The message dies at the end of this block with its list still inside, which is the case
        // the leak check watches.
        auto unread = ParseAs<CDeskInfoMsg>(reply, 8);
        ASSERT_TRUE(unread);
        ASSERT_NE(unread->desks, nullptr);
        EXPECT_EQ(unread->desks->m_desks.size(), 1u);
    }
    auto m = ParseAs<CDeskInfoMsg>(reply, 8);
    ASSERT_TRUE(m);
    std::unique_ptr<CRoomDeskList> taken(m->TakeDesks());
    // Taking the list clears the message's pointer; otherwise the message and the taker would both
    // free the same list.
    EXPECT_EQ(m->desks, nullptr);
    // The message goes first and the list is read afterwards, so a list still tied to the message
    // would show up here.
    m.reset();
    ASSERT_EQ(taken->m_desks.size(), 1u) << "the taken list outlives its message";
    EXPECT_EQ(taken->m_desks[0]->m_players.size(), 1u);
}

// The body is followed in reading order. D1 is already closed when the player element comes, yet
// the player is added to D1. The seat element then ends the list, so D2 is not read and one desk
// remains.
TEST_F(ParserTest, DeskListEndsAtAnElementOfAnotherName) {
    auto m = ParseAs<CDeskInfoMsg>(
        Reply("QTZ", "DeskList",
              "<Room AutoArrange=\"1\"><desk Name=\"D1\"/><player PlayerId=\"a\"/>"
              "<seat x=\"1\"/><desk Name=\"D2\"/></Room>"),
        8);
    ASSERT_TRUE(m);
    std::unique_ptr<CRoomDeskList> desks(m->TakeDesks());
    ASSERT_TRUE(desks);
    EXPECT_EQ(m->autoArrange, 1);
    ASSERT_EQ(desks->m_desks.size(), 1u);
    EXPECT_EQ(desks->m_desks[0]->m_players.size(), 1u);
    EXPECT_EQ(desks->m_desks[0]->m_start, 1); // missing: flag unless false
}

// The element is called room in lower case, which does not match Room. Its AutoArrange="false" is
// therefore not read and the flag stays 1. The message exists but its desks pointer is null, so a
// consumer has to test it before use.
TEST_F(ParserTest, DeskListWithoutRoomElementHasNoDeskList) {
    auto m = ParseAs<CDeskInfoMsg>(
        Reply("QTZ", "DeskList", "<room AutoArrange=\"false\"><desk Name=\"D1\"/></room>"), 8);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->autoArrange, 1);
    EXPECT_EQ(m->desks, nullptr);
}

TEST_F(ParserTest, PlayerinfoReplacesTheStoresMoneyAndGivesNoMessage) {
    // Starting from 100 shows that the second position replaces the amount: the result is 250, not
    // a sum of 350.
    CLobbyData::Instance()->m_money = "100";
    EXPECT_EQ(ParseText(Reply("Lobby", "playerinfo", "<p id=\"u1\" money=\"250\" x=\"y\"/>")),
              nullptr);
    EXPECT_EQ(CLobbyData::Instance()->m_money, "250");
}

// Null is a normal answer here, not a sign of broken text: KeepAlive, ValidateSuccess and PingData
// are names from the message table. "gamestart" and "GAMESTART" show that the letter case of a
// name counts, even when the body would suit GameStart.
TEST_F(ParserTest, NamesWithoutAClassGiveNull) {
    for (const char* name :
         {"KeepAlive", "ValidateSuccess", "PingData", "gamestart", "GAMESTART", "Unknown", ""}) {
        EXPECT_EQ(ParseText(Reply("QTZ", name, "<desk RoomID=\"5\" DeskId=\"7\"/>")), nullptr)
            << name;
    }
}

TEST_F(ParserTest, ElementTextStandsInForAMissingNameAttribute) {
    // The text is written out by hand, since the Message element has to come without a name
    // attribute. Its content "GameStart" then selects the class, and the desk element is read as
    // usual.
    auto m = ParseAs<CGameStartMsg>("<GameMessage game=\"QTZ\"><Message>GameStart</Message>"
                                    "<desk RoomID=\"5\" DeskId=\"7\"/></GameMessage>",
                                    14);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->RoomID, "5");
    EXPECT_EQ(m->DeskId, "7");
}

// Quotes, angle brackets and ampersands arrive escaped and are stored as the plain characters.
TEST_F(ParserTest, EscapedValuesReadBack) {
    auto m = ParseAs<CLobbyChatMsg>(
        Reply("lobby", "Chat",
              "<desk sysmsg=\"0\" color=\"1,1,1\" playername=\"a&quot;b\" messageplace=\"1\" "
              "sendto=\"all\" chatcontent=\"&lt;b&gt; &amp; x\"/>"),
        16);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->playername, "a\"b");
    // &amp; is the writer's form of an '&' that would start a reference.
    EXPECT_EQ(m->chatcontent, "<b> & x");
}

TEST_F(ParserTest, MalformedTextThrowsBeforeTakingTheLock) {
    CLobbyData* store = CLobbyData::Instance();
    store->m_money = "42";
    // The texts are a bare word, a root left open, a closing tag without an opening one, and a
    // complete reply with a newline after it. That last one would set the money to "2" if it were
    // applied, so the unchanged "42" further down shows that the whole text is checked before the
    // store is touched.
    for (const std::string& bad :
         {std::string("abc"), std::string("<GameMessage game=\"x\">"), std::string("</a>"),
          Reply("Lobby", "playerinfo", "<p a=\"1\" b=\"2\"/>") + "\n"}) {
        CLobbyProtocol protocol;
        EXPECT_THROW(protocol.Parse(bad.c_str(), static_cast<int>(bad.size())), XMLReadError)
            << bad;
    }
    EXPECT_EQ(store->m_money, "42");

    // The store lock is free: another thread takes it at once.
    std::atomic<bool> took{false};
    // A second thread is needed, because a lock that lets its holder in again would prove nothing
    // from this one. If the lock were still held, the join would wait forever instead of reporting
    // a failure.
    std::thread other([&] {
        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
        took = true;
    });
    other.join();
    EXPECT_TRUE(took);
}

TEST_F(ParserTest, TextIsReadOnlyUpToItsLength) {
    const std::string text = Reply("QTZ", "GameStart", "<desk RoomID=\"5\" DeskId=\"7\"/>");
    const std::string padded = text + "<garbage";
    CLobbyProtocol protocol;
    // The length passed is that of the valid reply, so the open tag behind it is not seen. No NUL
    // stands at that point, which means the parser has to stop by the count; reading on would make
    // the text malformed and throw.
    std::unique_ptr<CMessage> m(protocol.Parse(padded.c_str(), static_cast<int>(text.size())));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, 14);
}

} // namespace
