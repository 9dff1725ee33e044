// The packet form of the game messages, both ways, byte for byte.
#include "GameTranslateMsg.h"

#include "GameConvert.h"
#include "TestText.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "WrittenMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every name of the game's table, with ids of this test's choosing.
const char* const kNames[] = {
    "ValidateFailed", "ValidateSuccess", "KickPlayer", "GameStart", "BeginJiaoFen", "JiaoFen",
    "BeginChuPai", "ChuPaiFailed", "ReadyForPlaying", "AutoPlay", "CancelAutoPlay", "MingPai",
    "BeginBet", "PlayerGoal", "CreateGameSuccess", "BeginDouble", "Double", "AnswerLeave",
    "WaittingPlayer", "GameNotice", "BeginAskForLandLord", "AskForLandLord", "Chat",
    "waittingArrange", "AskPlayerSignUp", "GameOver", "PlayerLeave", "RefreshPlayerInfo",
    "PlayerState", "AgencyInfo", "CreateGameFailed", "EnterDesk", "Anonymousinfo", "ReRequestDesk",
    "PingData", "KeepAlive", "AnonymousClint", "Bet", "SendCard", "SendRemainCard", "ChuPai",
    "DeskPlayerInfo", "RestorePlayer", "GameResult", "PlayerInfoValidate", "RequestDesk",
    "RequestDeskList", "RequestLeave", "Leaving", "PlayerIP", "RequestEnterGame",
    "RequestEnterDesk", "RequestCreateGame",
    // Names the parser knows that have no packet form here.
    "BeginChouPai", "ChouPai", "InvalidClientVersion", "EndBet", "BetSuccess", "MoneyIsNotEnough",
    "RankTopN", "PlayerRank", "DeakRank", "RemainTime", "PlayerMoneyNew"};

// Builds a fresh copy on each call, so a test can rename, renumber or insert entries without
// touching the others.
std::vector<MsgEntry> Table() {
    std::vector<MsgEntry> table;
    // Ids follow the order of kNames: ValidateFailed gets 30, ValidateSuccess 31, and the last
    // name, PlayerMoneyNew, 93. All fit in the packet's one id byte, and the low ids stay free,
    // which the test of the unknown id 5 relies on.
    int id = 30;
    for (const char* name : kNames) {
        MsgEntry e;
        e.id = id++;
        e.name = name;
        table.push_back(e);
    }
    return table;
}

// Looks the id up in the unchanged test table, even when a test hands a modified one to Pack or
// Unpack.
int IdOf(const std::string& name) {
    for (const MsgEntry& e : Table())
        if (e.name == name) return e.id;
    // A misspelt name is reported as a failure of the running test, which then goes on with id 0,
    // because a function returning int can't use the fatal form.
    ADD_FAILURE() << "no id for " << name;
    return 0;
}

// One packet field: a two-byte length, low byte first, then the bytes themselves. "12" becomes 02
// 00 31 32, and a value of 504 bytes starts with F8 01. Two bytes hold lengths up to 65535.
std::string F(const std::string& value) {
    std::string f;
    f += static_cast<char>(value.size() & 0xFF);
    f += static_cast<char>(value.size() >> 8);
    return f + value;
}

// A whole packet: the byte 1, the id, the byte 1, then the fields in order, with neither a total
// length nor a field count. JiaoFen has id 35, so JiaoFen with "7" and "3" is 01 23 01 01 00 37 01
// 00 33.
std::string Packet(const std::string& name, std::initializer_list<std::string> fields) {
    std::string p;
    p += '\x01';
    p += static_cast<char>(IdOf(name));
    p += '\x01';
    for (const std::string& f : fields)
        p += F(f);
    return p;
}

// Packets hold zeros and control characters, so they are compared as hex text that stays readable
// in a failure message.
std::string Hex(const std::string& bytes) {
    return testtext::Hex(bytes, " ");
}

// XmlToBinary of text with the test table: the packet bytes, or "<null>".
std::string Pack(const std::string& text, const std::vector<MsgEntry>& table = Table()) {
    // The packet isn't freed here, unlike the text that BinaryToXml returns, so it is copied into
    // a string before the translator goes out of scope.
    CTranslateMsg t(table);
    unsigned char* p = t.XmlToBinary(text.data(), static_cast<int>(text.size()));
    if (!p) {
        // A refused text must also leave the reported length at 0, not at some part already
        // written.
        EXPECT_EQ(t.PacketLength(), 0u);
        return "<null>";
    }
    // The length comes from the translator, because a packet may contain zero bytes and can't be
    // measured as a C string.
    return std::string(reinterpret_cast<char*>(p), t.PacketLength());
}

// A builder's text; the length is read after the builder has set it.
std::string Built(unsigned char* text, const unsigned* length) {
    // The length is taken by pointer because the order in which arguments are evaluated is not
    // fixed: passed by value, it could be copied before the builder ran. The text must not be
    // null, as it is copied without a check.
    std::unique_ptr<unsigned char[]> owned(text);
    return std::string(reinterpret_cast<char*>(text), *length);
}

// BinaryToXml: the text, or "<null>".
std::string Unpack(const std::string& packet, const std::vector<MsgEntry>& table = Table()) {
    // The caller owns the returned text, and the array form of unique_ptr frees it with delete[].
    CTranslateMsg t(table);
    std::unique_ptr<char[]> text(t.BinaryToXml(
        reinterpret_cast<const unsigned char*>(packet.data()), static_cast<int>(packet.size())));
    // The text is read up to its terminating zero, as BinaryToXml reports no length here.
    return text ? std::string(text.get()) : "<null>";
}

// The frame that Unpack is expected to write, also used as input for Pack. Without a body the
// Message element closes itself, so Msg("PingData") ends in type="Request"/></GameMessage>; an
// empty pair of tags would not match.
std::string Msg(const std::string& name, const std::string& body = "") {
    std::string head = R"(<GameMessage game="QTZ"><Message name=")" + name + R"(" type="Request")";
    if (body.empty()) return head + "/></GameMessage>";
    return head + ">" + body + "</Message></GameMessage>";
}

// A macro rather than a function, so that a failure is reported at the line of the calling test
// and that test can append its own text with <<.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected))

// ------------------------------------------------------------ requests

TEST(PackRequest, EveryBuilderWithAPacketForm) {
    CGameProtocol g;
    // One length serves all rows. The entries of a braced list are evaluated in order, so each
    // Built reads its length before the next row's builder overwrites it.
    unsigned n = 0;
    struct Case {
        std::string text;
        std::string packet;
    } cases[] = {
        {Built(g.BuildPlayerInfoValidate("1001", "tk9", "2.1", &n), &n),
         Packet("PlayerInfoValidate", {"1001", "tk9", "2.1"})},
        {Built(g.BuildRequestDesk("r17", &n), &n), Packet("RequestDesk", {"r17"})},
        {Built(g.BuildReadyForPlaying("1001", &n), &n), Packet("ReadyForPlaying", {"1001"})},
        {Built(g.BuildLeaving(&n), &n), Packet("Leaving", {})},
        {Built(g.BuildCancelAutoPlay("77", &n), &n), Packet("CancelAutoPlay", {"77"})},
        {Built(g.BuildAutoPlay("78", &n), &n), Packet("AutoPlay", {"78"})},
        {Built(g.BuildRequestCreateGame("1001", "r17", "secret", "1000", "5", &n), &n),
         Packet("RequestCreateGame", {"1001", "r17", "secret", "1000", "5"})},
        {Built(g.BuildRequestEnterGame("g5", "r17", "pw", &n), &n),
         Packet("RequestEnterGame", {"g5", "r17", "pw"})},
        {Built(g.BuildDouble("1001", 2, &n), &n), Packet("Double", {"1001", "True"})},
        {Built(g.BuildAskForLandLord("1001", 0, &n), &n),
         Packet("AskForLandLord", {"1001", "False"})},
        {Built(g.BuildJiaoFen("1001", 3, &n), &n), Packet("JiaoFen", {"1001", "3"})},
        {Built(g.BuildChat(0x00FF0080, "Lin", " ", "a \"b\" <c>", &n), &n),
         Packet("Chat", {"0", "128,0,255", "Lin", "desk", " ", "a \"b\" <c>"})},
    };
    // A packet carries values only, neither attribute names nor the game's name, so rows from
    // "QTZ" and "Lobby" texts look alike. The Chat row also shows that values are packed
    // unescaped: the quotes and angle brackets are single bytes again, and colour 0x00FF0080
    // travels as the text "128,0,255".
    for (const Case& c : cases)
        EXPECT_BYTES(Pack(c.text), c.packet) << c.text;
}

TEST(PackRequest, RowsWithoutABuilder) {
    // The body is written by hand for these messages, and fields gives the packet order. Copying a
    // Case would not copy the strings behind its initializer_list, so the rows are read by
    // reference while the array lives.
    struct Case {
        std::string name;
        std::string body;
        std::initializer_list<std::string> fields;
    } cases[] = {
        {"PingData", "", {}},
        {"RequestLeave", "", {}},
        {"AnonymousClint", "", {}},
        {"RequestDeskList", R"(<room a="1" b="22" c="333" d="ignored"/>)", {"1", "22", "333"}},
        {"PlayerIP", R"(<player ip="10.0.0.1"/>)", {"10.0.0.1"}},
        {"RequestEnterDesk", R"(<desk room="3" desk="4" seat="2"/>)", {"3", "4", "2"}},
        {"AgencyInfo", R"(<player port="80" ip="h"/>)", {"80", "h"}},
        {"GameStart", R"(<player RoomID="1" DeskID="2"/>)", {"1", "2"}},
    };
    // The field order belongs to the message kind: room and desk come before seat, and port comes
    // before ip. Attribute d of RequestDeskList has no place in the packet and is dropped.
    for (const Case& c : cases)
        EXPECT_BYTES(Pack(Msg(c.name, c.body)), Packet(c.name, c.fields)) << c.name;
}

TEST(PackRequest, HeaderOnlyRequestsAreThreeBytes) {
    for (const char* name : {"PingData", "Leaving", "RequestLeave", "AnonymousClint"}) {
        std::string p = Pack(Msg(name));
        // ASSERT guards the three index reads below. A refused text fails here too, since "<null>"
        // has six characters.
        ASSERT_EQ(p.size(), 3u) << name;
        EXPECT_EQ(static_cast<unsigned char>(p[0]), 1);
        // The cast matters where char is signed: an id above 127 would otherwise compare as a
        // negative number.
        EXPECT_EQ(static_cast<unsigned char>(p[1]), IdOf(name));
        EXPECT_EQ(static_cast<unsigned char>(p[2]), 1);
    }
}

TEST(PackRequest, JiaoFenExactBytes) {
    // The bytes are spelled out without F or Packet, so a mistake in those helpers can't hide
    // here. The literals are split because "\x00" directly followed by 7 would be read as one
    // longer escape. The explicit size 7 is one header byte plus two fields of 2 + 1 bytes, and it
    // is needed because the string contains zeros.
    std::string p = Pack(Msg("JiaoFen", R"(<player id="7" score="3"/>)"));
    EXPECT_BYTES(p, std::string("\x01") + static_cast<char>(IdOf("JiaoFen")) +
                        std::string("\x01\x01\x00"
                                    "7"
                                    "\x01\x00"
                                    "3",
                                    7));
    // Header 3, id field 3, score field 3.
    EXPECT_EQ(p.size(), 9u);
}

TEST(PackRequest, EmptyAndMissingValuesGiveEmptyFields) {
    // Fields have no names in the packet and are known by position alone, so an empty id must
    // still send its length word 00 00. Dropping it would make the score arrive as the id.
    EXPECT_BYTES(Pack(Msg("JiaoFen", R"(<player id="" score="3"/>)")),
                 Packet("JiaoFen", {"", "3"}));
    // The missing password, minmoney and stack become three empty fields, exactly as if they had
    // been written as "".
    EXPECT_BYTES(Pack(Msg("RequestCreateGame", R"(<player id="1" roomid="2"/>)")),
                 Packet("RequestCreateGame", {"1", "2", "", "", ""}));
}

TEST(PackRequest, ChuPaiPassCarriesCountZero) {
    // No card element means a pass. The count is still sent, as a field of length 2 holding a
    // binary 0: 02 00 00 00. The 9 bytes are one header byte, 2 + 2 for the id and 4 for the
    // count.
    std::string p = Pack(Msg("ChuPai", R"(<player id="12"/>)"));
    EXPECT_BYTES(p, std::string("\x01") + static_cast<char>(IdOf("ChuPai")) +
                        std::string("\x01\x02\x00"
                                    "12"
                                    "\x02\x00\x00\x00",
                                    9));
}

TEST(PackRequest, ChuPaiCardsInDocumentOrderSkippingOtherElements) {
    // The note element between the cards must neither be packed nor raise the count, which stays
    // at 2.
    std::string p = Pack(Msg("ChuPai", R"(<player id="12"/><card number="5" suit="3"/>)"
                                       R"(<note x="1"/><card number="14" suit="0"/>)"));
    // The count is written by hand because it is a two-byte binary number and not text as in the
    // other fields. Each card follows as two text fields, number before suit.
    std::string expected = std::string("\x01") + static_cast<char>(IdOf("ChuPai")) + '\x01' +
                           F("12") + std::string("\x02\x00\x02\x00", 4) + F("5") + F("3") +
                           F("14") + F("0");
    EXPECT_BYTES(p, expected);
}

// Twenty tells the two ways of writing a count apart: as binary it is 14 00, as text it would be
// the characters 2 and 0.
TEST(PackRequest, ChuPaiCountIsBinaryForManyCards) {
    std::string body = R"(<player id="1"/>)";
    for (int i = 0; i < 20; ++i)
        body += R"(<card number="3" suit="1"/>)";
    std::string p = Pack(Msg("ChuPai", body));
    // Guards the substr below, which throws when its start lies beyond the end.
    ASSERT_GE(p.size(), 3u + 3 + 4);
    // The count field begins at offset 6, after 3 header bytes and the 3 bytes of the id field.
    EXPECT_EQ(p.substr(6, 4), std::string("\x02\x00\x14\x00", 4));
    // Each card takes 6 bytes, two fields of 2 + 1, so the packet has 3 + 3 + 4 + 120 = 130 bytes.
    EXPECT_EQ(p.size(), 3u + 3 + 4 + 20 * 6);
}

TEST(PackRequest, BetHasNoPacketForm) {
    CGameProtocol g;
    unsigned n = 0;
    // Bet is in the table and its text is well formed, so only the lack of a packing form can give
    // null. The other direction does know Bet: KindsWithoutABody unpacks it as a message without a
    // body.
    EXPECT_EQ(Pack(Built(g.BuildBet("1", "100", &n), &n)), "<null>");
}

TEST(PackRequest, NameMissingFromTheTableGivesNoPacket) {
    std::vector<MsgEntry> table = Table();
    // Only the name changes. The text is the one JiaoFenExactBytes packs successfully, so the
    // result depends on the name lookup alone.
    for (MsgEntry& e : table)
        if (e.name == "JiaoFen") e.name = "Other";
    EXPECT_EQ(Pack(Msg("JiaoFen", R"(<player id="7" score="3"/>)"), table), "<null>");
}

TEST(PackRequest, UnreadableTextGivesNoPacket) {
    // PingData is in the table and needs no fields, so it is the text that gets refused: elements
    // left open, no markup at all, and an empty string.
    EXPECT_EQ(Pack("<GameMessage game=\"QTZ\"><Message name=\"PingData\">"), "<null>");
    EXPECT_EQ(Pack("PingData"), "<null>");
    EXPECT_EQ(Pack(""), "<null>");
}

TEST(PackRequest, SizeLimitIs512Bytes) {
    // 3 + (2 + 1) + (2 + v) = 512 for v = 504.
    std::string fits =
        Pack(Msg("JiaoFen", R"(<player id="1" score=")" + std::string(504, '9') + "\"/>"));
    // One byte more in the value makes 513 and gives no packet at all, not a shortened one.
    EXPECT_EQ(fits.size(), 512u);
    EXPECT_EQ(Pack(Msg("JiaoFen", R"(<player id="1" score=")" + std::string(505, '9') + "\"/>")),
              "<null>");
    // ChuPai: 3 + (2 + 1) + 4 + 83 cards of (3 + 3) = 508; a fourth byte more per card breaks.
    std::string body = R"(<player id="1"/>)";
    // Cards come in steps of 6 bytes, so 512 itself is not reached: 83 cards end at 508, and the
    // 84th would need 514.
    for (int i = 0; i < 83; ++i)
        body += R"(<card number="3" suit="1"/>)";
    EXPECT_EQ(Pack(Msg("ChuPai", body)).size(), 508u);
    EXPECT_EQ(Pack(Msg("ChuPai", body + R"(<card number="3" suit="1"/>)")), "<null>");
}

TEST(PackRequest, FirstEntryOfADuplicateNameGivesTheId) {
    std::vector<MsgEntry> table = Table();
    MsgEntry dup;
    dup.id = 250;
    dup.name = "PingData";
    // PingData now stands in the table three times: 250 in front, its usual entry in the middle
    // and 251 at the end. The expected id byte fa is 250, so the search by name stops at the first
    // match.
    table.insert(table.begin(), dup);
    table.push_back(MsgEntry{251, "PingData", ""});
    EXPECT_BYTES(Pack(Msg("PingData"), table), std::string("\x01\xfa\x01", 3));
}

TEST(PackRequest, IdAbove255SendsItsLowByte) {
    std::vector<MsgEntry> table = Table();
    // Writes 300 over the id of the existing entry, so the name is still found and only the number
    // is out of range for one byte.
    for (MsgEntry& e : table)
        if (e.name == "PingData") e.id = 300;
    // 300 is 0x12C, and the single id byte keeps 0x2C. The id is cut, not refused.
    EXPECT_BYTES(Pack(Msg("PingData"), table), std::string("\x01\x2c\x01", 3));
    // ...and a received 44 never finds that entry.
    EXPECT_EQ(Unpack(std::string("\x01\x2c\x01", 3), table), "<null>");
}

// ------------------------------------------------------------ received

struct KindCase {
    // Serves as both the name looked up for the packet's id and the name attribute of the expected
    // text.
    const char* name;
    // The values in packet order. The test removes the last one to make a short packet, so a row
    // needs at least one.
    std::vector<std::string> fields;
    std::string body; // the XML inside Message
};

TEST(UnpackKind, EveryKindWithOneBodyElement) {
    // Spelling is compared letter by letter and differs between kinds: BeginDouble writes
    // remainTime but BeginAskForLandLord remaintime, and a player is named by id, playerID,
    // playerid or memberId. The GameNotice and Chat rows show that raw brackets and quotes in a
    // field are escaped when written as XML.
    const KindCase cases[] = {
        {"ValidateFailed", {"bad"}, R"(<failed reason="bad"/>)"},
        {"ValidateSuccess", {"2"}, R"(<GameInfo GameType="2"/>)"},
        {"KickPlayer",
         {"r", "True", "False"},
         R"(<kick reason="r" closeclient="True" reconnect="False"/>)"},
        {"GameStart", {"1", "2"}, R"(<player RoomID="1" DeskID="2"/>)"},
        {"BeginJiaoFen", {"7", "15"}, R"(<player id="7" remainTime="15"/>)"},
        {"JiaoFen", {"1001", "2"}, R"(<player id="1001" score="2"/>)"},
        {"BeginChuPai", {"7", "30"}, R"(<player id="7" remainTime="30"/>)"},
        {"ChuPaiFailed", {"7"}, R"(<player id="7"/>)"},
        {"ReadyForPlaying", {"7"}, R"(<player id="7"/>)"},
        {"AutoPlay", {"7"}, R"(<player id="7"/>)"},
        {"CancelAutoPlay", {"7"}, R"(<player id="7"/>)"},
        {"MingPai", {"12", "2", "5"}, R"(<card number="12" suit="2" index="5"/>)"},
        {"BeginBet", {"300"}, R"(<bet money="300"/>)"},
        {"PlayerGoal",
         {"9", "1", "n", "1.5", "40"},
         R"(<goal playerid="9" rank="1" name="n" ratio="1.5" money="40"/>)"},
        {"CreateGameSuccess",
         {"1", "2", "3", "4", "5", "6", "7"},
         R"(<player id="1" roomid="2" gameid="3" password="4" minmoney="5" stack="6" deskName="7"/>)"},
        {"BeginDouble", {"7", "9"}, R"(<player id="7" remainTime="9"/>)"},
        {"Double", {"7", "True"}, R"(<player id="7" double="True"/>)"},
        {"AnswerLeave", {"False"}, R"(<player Allow="False"/>)"},
        {"WaittingPlayer", {"m", "12"}, R"(<player memberId="m" time="12"/>)"},
        {"GameNotice", {"b<i>"}, R"(<Notice body="b&lt;i&gt;"/>)"},
        {"BeginAskForLandLord", {"7", "20"}, R"(<player id="7" remaintime="20"/>)"},
        {"AskForLandLord", {"7", "True"}, R"(<player id="7" askforlandlord="True"/>)"},
        {"Chat",
         {"0", "1,2,3", "p", "desk", " ", "hi \"x\""},
         R"(<Chat sysmsg="0" color="1,2,3" playername="p" messageplace="desk" sendto=" ")"
         R"( chatcontent="hi &quot;x&quot;"/>)"},
        {"waittingArrange", {"42"}, R"(<arrange playerCount="42"/>)"},
        {"AskPlayerSignUp", {"go"}, R"(<Body inform="go"/>)"},
        {"GameOver", {"1", "2"}, R"(<player RoomID="1" DeskID="2"/>)"},
        {"PlayerLeave", {"7"}, R"(<player playerID="7"/>)"},
        {"RefreshPlayerInfo",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         R"(<player playerID="1" Nichen="2" sex="3" score="4" Total="5" Win="6" Lose="7")"
         R"( Draw="8" Disconnected="9"/>)"},
        {"PlayerState",
         {"1", "2", "3", "4"},
         R"(<player playerID="1" deskid="2" seatNo="3" ready="4"/>)"},
        {"AgencyInfo", {"80", "h"}, R"(<player port="80" ip="h"/>)"},
        {"CreateGameFailed", {"1", "2", "3"}, R"(<player id="1" roomid="2" reason="3"/>)"},
        {"EnterDesk", {"1", "2", "3"}, R"(<player roomid="1" deskid="2" seatNo="3"/>)"},
        {"Anonymousinfo", {"1", "2"}, R"(<player playerid="1" validation="2"/>)"},
    };
    // The number of kinds with a single body element, so a row lost while editing the table is
    // noticed.
    ASSERT_EQ(sizeof cases / sizeof cases[0], 33u);
    for (const KindCase& c : cases) {
        // Starts from the bare header and appends the fields in a loop, since Packet takes a
        // braced list and the row holds a vector.
        std::string packet = Packet(c.name, {});
        for (const std::string& f : c.fields)
            packet += F(f);
        // The short packet below ends exactly between two fields, because the last one takes 2
        // bytes plus its size. For JiaoFen with "1001" and "2", 12 bytes shrink to 9, and a
        // missing field must refuse the packet instead of writing an empty attribute.
        EXPECT_EQ(Unpack(packet), Msg(c.name, c.body)) << c.name;
        // One field short: the packet is invalid.
        EXPECT_EQ(Unpack(packet.substr(0, packet.size() - 2 - c.fields.back().size())), "<null>")
            << c.name;
    }
}

TEST(UnpackKind, KindsWithoutABody) {
    for (const char* name : {"ReRequestDesk", "PingData", "KeepAlive", "AnonymousClint", "Bet"}) {
        // The three header bytes are the whole message, and the result is the self-closing form of
        // Msg.
        EXPECT_EQ(Unpack(Packet(name, {})), Msg(name)) << name;
        // Bytes after the last field are ignored.
        EXPECT_EQ(Unpack(Packet(name, {"extra"})), Msg(name)) << name;
    }
}

TEST(UnpackKind, SendCard) {
    // The field after the id is the number of cards as text, and each card then takes two fields,
    // number and suit. Here "3" is followed by six fields.
    EXPECT_EQ(Unpack(Packet("SendCard", {"1001", "3", "3", "0", "15", "2", "17", "0"})),
              Msg("SendCard", R"(<player id="1001"/><card number="3" suit="0"/>)"
                              R"(<card number="15" suit="2"/><card number="17" suit="0"/>)"));
}

TEST(UnpackKind, ChuPaiAndItsPass) {
    // A received count is text, here "2", while the ChuPai packet that Pack writes holds a binary
    // count. The two directions of this message therefore differ, and one can't be used to check
    // the other.
    EXPECT_EQ(
        Unpack(Packet("ChuPai", {"7", "2", "5", "3", "5", "1"})),
        Msg("ChuPai", R"(<player id="7"/><card number="5" suit="3"/><card number="5" suit="1"/>)"));
    // With count "0" only the player element is left, the same shape that
    // ChuPaiPassCarriesCountZero packs as a pass.
    EXPECT_EQ(Unpack(Packet("ChuPai", {"7", "0"})), Msg("ChuPai", R"(<player id="7"/>)"));
}

TEST(UnpackKind, SendRemainCardCountIsOneCharacterAfterTheLengthWord) {
    // The id is an ordinary field, so Packet can write it. The count that follows is added by hand
    // in each check, because its length word is varied.
    std::string head = Packet("SendRemainCard", {"9"});
    // The cards are ordinary fields again, number then suit, and they are found only if exactly
    // three bytes were stepped over before them.
    std::string cards = F("3") + F("1") + F("16") + F("0");
    const std::string expected =
        Msg("SendRemainCard",
            R"(<player id="9"/><card number="3" suit="1"/><card number="16" suit="0"/>)");
    EXPECT_EQ(Unpack(head +
                     std::string("\x01\x00"
                                 "2",
                                 3) +
                     cards),
              expected);
    // Whatever the length word says, three bytes are stepped over.
    EXPECT_EQ(Unpack(head +
                     std::string("\x05\x00"
                                 "2",
                                 3) +
                     cards),
              expected);
    // Read as a length, ff ff would be 65535 and run far past the end of the packet, so a correct
    // result shows that the word has no influence.
    EXPECT_EQ(Unpack(head +
                     std::string("\xff\xff"
                                 "2",
                                 3) +
                     cards),
              expected);
    // A count of zero cards.
    EXPECT_EQ(Unpack(head + std::string("\x01\x00"
                                        "0",
                                        3)),
              Msg("SendRemainCard", R"(<player id="9"/>)"));
    // The count field does not fit the packet.
    EXPECT_EQ(Unpack(head + std::string("\x01\x00", 2)), "<null>");
    // A count of 3 with two cards: the packet ends inside a field.
    EXPECT_EQ(Unpack(head +
                     std::string("\x01\x00"
                                 "3",
                                 3) +
                     cards),
              "<null>");
}

TEST(UnpackKind, DeskPlayerInfo) {
    // Four values for the desk, then the number of players as text, then nine fields for each
    // player.
    std::string packet = Packet("DeskPlayerInfo", {"100", "m9", "1", "0", "2"});
    // The order of the nine is id, seat, money, ready, ip, IPLocation, IPDetail, sex, nickName.
    // Only the id differs between the two players, so a repeated or swapped player shows there.
    for (const char* id : {"1001", "1002"})
        for (std::string f : {std::string(id), std::string("0"), std::string("5.5"),
                              std::string("True"), std::string("16777343"), std::string("L"),
                              std::string("D"), std::string("1"), std::string("nick")})
            packet += F(f);
    // Everything after the id is the same for both players and is therefore kept once.
    std::string player = R"( seat="0" money="5.5" ready="True" ip="16777343" IPLocation="L")"
                         R"( IPDetail="D" sex="1" nickName="nick"/>)";
    EXPECT_EQ(Unpack(packet),
              Msg("DeskPlayerInfo", R"(<desk stake="100" memberId="m9" visible="1" ShowCard="0"/>)"
                                    R"(<player id="1001")" +
                                        player + R"(<player id="1002")" + player));
}

TEST(UnpackKind, DeskPlayerInfoCounts) {
    // Empty values still appear as empty attributes; none is left out.
    const std::string desk = R"(<desk stake="1" memberId="" visible="" ShowCard=""/>)";
    EXPECT_EQ(Unpack(Packet("DeskPlayerInfo", {"1", "", "", "", "0"})),
              Msg("DeskPlayerInfo", desk));
    // A negative count behaves like 0 and does not invalidate the packet.
    EXPECT_EQ(Unpack(Packet("DeskPlayerInfo", {"1", "", "", "", "-3"})),
              Msg("DeskPlayerInfo", desk));
    // A count that is no number counts 0.
    EXPECT_EQ(Unpack(Packet("DeskPlayerInfo", {"1", "", "", "", "x"})),
              Msg("DeskPlayerInfo", desk));
    // A desk seats three: a fourth player's fields are read and dropped.
    std::string packet = Packet("DeskPlayerInfo", {"1", "", "", "", "4"});
    // All 36 fields of the four players are present, so a refusal can't come from a short packet
    // and only the limit of three players is tested.
    for (int p = 0; p < 4 * 9; ++p)
        packet += F("v");
    std::string text = Unpack(packet);
    size_t players = 0;
    // Each search starts one character after the last hit, otherwise the same element would be
    // found forever.
    for (size_t at = text.find("<player "); at != std::string::npos;
         at = text.find("<player ", at + 1))
        ++players;
    EXPECT_EQ(players, 3u);
}

// Builds a complete RestorePlayer packet: ten game values, then for each of three players 14
// values and a counted list of last cards, then the own cards and the bottom cards, each led by
// its count. Only the first player gets last cards, lastCards copies of the given card with suit
// 1.
std::string RestorePacket(const std::string& nickName, int lastCards, const std::string& card) {
    std::string packet =
        Packet("RestorePlayer", {"3", "m", "1", "0", "1002", "1003", "200", "True", "g7", "2"});
    for (int k = 0; k < 3; ++k) {
        for (const char* f :
             {"id", "1", "2.5", "False", "17", " ", "33", "False", "L", "D", "4", "1", "0"})
            packet += F(f);
        packet += F(nickName);
        // The count is written for each player, so the second and third send "0". Leaving it out
        // would make the next player's id be read as a count.
        packet += F(IntToString(k == 0 ? lastCards : 0));
        // The test of k belongs in the loop condition: without it the other two players would send
        // cards after a count of 0, and each later field would be read in the wrong place.
        for (int i = 0; k == 0 && i < lastCards; ++i)
            packet += F(card) + F("1");
    }
    packet += F("1") + F("4") + F("2"); // own cards: one
    packet += F("0");                   // bottom cards: none
    return packet;
}

TEST(UnpackKind, RestorePlayer) {
    // Matches the 13 fixed values of RestorePacket plus the nickname. The single space is the
    // jiaofen value and is written out unchanged.
    std::string player = R"(<player id="id" seat="1" money="2.5" ready="False" cardnum="17")"
                         R"( jiaofen=" " ip="33" autoplay="False" IPLocation="L" IPDetail="D")"
                         R"( multiple="4" HashAskForLandLord="1" sex="0" nickName="N"/>)";
    // The lastCards element follows its player as a sibling and is not nested in it. A list
    // without cards is still written, as lastCards or dipai closing itself, so the three players
    // and the two lists at the end keep their places.
    EXPECT_EQ(
        Unpack(RestorePacket("N", 2, "5")),
        Msg("RestorePlayer",
            R"(<game state="3" memberId="m" visible="1" ShowCard="0" nowplayer="1002")"
            R"( banker="1003" stake="200" vip="True" gameid="g7" Bomb="2"/>)" +
                player +
                R"(<lastCards><card number="5" suit="1"/><card number="5" suit="1"/></lastCards>)" +
                player + "<lastCards/>" + player + "<lastCards/>" +
                R"(<mycards><card number="4" suit="2"/></mycards><dipai/>)"));
}

TEST(UnpackKind, RestorePlayerAllCountsZero) {
    // Ten empty game values. Only the counts hold text in this packet, which shows that empty
    // fields alone do not invalidate it.
    std::string packet = Packet("RestorePlayer", {"", "", "", "", "", "", "", "", "", ""});
    for (int k = 0; k < 3; ++k) {
        // The 14 values of one player, followed by a last-cards count of 0.
        for (int i = 0; i < 14; ++i)
            packet += F("");
        packet += F("0");
    }
    // The counts of the own cards and of the bottom cards.
    packet += F("0") + F("0");
    std::string player =
        R"(<player id="" seat="" money="" ready="" cardnum="" jiaofen="" ip="")"
        R"( autoplay="" IPLocation="" IPDetail="" multiple="" HashAskForLandLord="")"
        R"( sex="" nickName=""/><lastCards/>)";
    EXPECT_EQ(
        Unpack(packet),
        Msg("RestorePlayer", R"(<game state="" memberId="" visible="" ShowCard="" nowplayer="")"
                             R"( banker="" stake="" vip="" gameid="" Bomb=""/>)" +
                                 player + player + player + "<mycards/><dipai/>"));
}

TEST(UnpackKind, GameResult) {
    // This packet has no player count. Each player sends id, score, Bomb, ChunTianState, Tax and a
    // card count, followed by that many pairs of number and suit.
    std::string packet = Packet("GameResult", {});
    packet += F("1") + F("-40") + F("2") + F("ChunTian") + F("1.5") + F("2") + F("3") + F("0") +
              F("4") + F("1");
    packet += F("2") + F("20") + F("2") + F("ChunTian") + F("0") + F("0");
    packet += F("3") + F("20") + F("2") + F("ChunTian") + F("0") + F("1") + F("17") + F("0");
    // Here the cards are nested in their player, unlike in RestorePlayer, and the second player,
    // with a count of 0, closes itself.
    EXPECT_EQ(Unpack(packet),
              Msg("GameResult",
                  R"(<player id="1" score="-40" Bomb="2" ChunTianState="ChunTian" Tax="1.5">)"
                  R"(<card number="3" suit="0"/><card number="4" suit="1"/></player>)"
                  R"(<player id="2" score="20" Bomb="2" ChunTianState="ChunTian" Tax="0"/>)"
                  R"(<player id="3" score="20" Bomb="2" ChunTianState="ChunTian" Tax="0">)"
                  R"(<card number="17" suit="0"/></player>)"));
    // Exactly three players: a packet with two is invalid.
    std::string two = Packet("GameResult", {"1", "0", "", "", "", "0", "2", "0", "", "", "", "0"});
    // Both players are complete with six fields each and a card count of 0, so the packet is
    // refused only because the third one is absent.
    EXPECT_EQ(Unpack(two), "<null>");
}

// ------------------------------------------------------------ value limits

struct LimitCase {
    // Printed when a check fails, since one test runs through the whole table.
    const char* what;
    // The packet with a value of n bytes at the limited place.
    std::string (*packet)(size_t n);
    // The longest value in bytes that still converts. The test tries this length and one byte
    // more.
    size_t limit;
};

// Filler for places where the text itself doesn't matter. Counts use a run of zeros instead: it
// has the wished length but still means 0, so no further fields have to follow and only the length
// can decide the result.
std::string Value(size_t n) {
    return std::string(n, '7');
}

// Each lambda builds a packet that is valid apart from the one value of n bytes. Places marked "no
// slot" have only the general field limit of 32767, where 32768, or 0x8000, is refused. The others
// have a smaller limit of their own, and it depends on the message: a ChuPai count may have 7
// bytes, a SendCard count 31. The lambdas capture nothing, which lets them convert to the plain
// function pointer in LimitCase.
const LimitCase kLimits[] = {
    {"DeskPlayerInfo nickName",
     [](size_t n) {
         // One player: eight short values first, then the ninth field, nickName, gets the tested
         // length.
         std::string p = Packet("DeskPlayerInfo", {"1", "", "", "", "1"});
         for (int i = 0; i < 8; ++i)
             p += F("v");
         return p + F(Value(n));
     },
     49},
    {"DeskPlayerInfo count",
     [](size_t n) {
         // "0000000" is a count of no players, so the packet is complete after it.
         return Packet("DeskPlayerInfo", {"1", "", "", "", std::string(n, '0')});
     },
     7},
    {"DeskPlayerInfo stake (no slot)",
     [](size_t n) {
         return Packet("DeskPlayerInfo", {Value(n), "", "", "", "0"});
     },
     32767},
    {"RestorePlayer player value",
     [](size_t n) {
         std::string p = Packet("RestorePlayer", {"", "", "", "", "", "", "", "", "", ""});
         for (int k = 0; k < 3; ++k) {
             // Puts the long value into the last field, nickName, of the middle player, so the
             // limit is seen to hold beyond the first player too.
             for (int i = 0; i < 14; ++i)
                 p += F(k == 1 && i == 13 ? Value(n) : "");
             p += F("0");
         }
         return p + F("0") + F("0");
     },
     49},
    {"RestorePlayer card value",
     [](size_t n) {
         std::string p = Packet("RestorePlayer", {"", "", "", "", "", "", "", "", "", ""});
         for (int k = 0; k < 3; ++k) {
             for (int i = 0; i < 14; ++i)
                 p += F("");
             p += F("0");
         }
         // No own cards, then one bottom card with number 3, whose suit has the tested length.
         return p + F("0") + F("1") + F("3") + F(Value(n));
     },
     15},
    {"RestorePlayer count",
     [](size_t n) {
         std::string p = Packet("RestorePlayer", {"", "", "", "", "", "", "", "", "", ""});
         for (int k = 0; k < 3; ++k) {
             for (int i = 0; i < 14; ++i)
                 p += F("");
             // The long count belongs to the third player's last cards.
             p += F(k == 2 ? std::string(n, '0') : "0");
         }
         return p + F("0") + F("0");
     },
     7},
    {"RestorePlayer game value (no slot)",
     [](size_t n) {
         // The last of the ten game values, Bomb, is the long one.
         std::string p = Packet("RestorePlayer", {"", "", "", "", "", "", "", "", "", Value(n)});
         for (int k = 0; k < 3; ++k) {
             for (int i = 0; i < 14; ++i)
                 p += F("");
             p += F("0");
         }
         return p + F("0") + F("0");
     },
     32767},
    {"GameResult player value",
     [](size_t n) {
         std::string p = Packet("GameResult", {});
         for (int k = 0; k < 3; ++k) {
             // The long value is the fifth field of the first player, Tax.
             for (int i = 0; i < 5; ++i)
                 p += F(k == 0 && i == 4 ? Value(n) : "");
             p += F("0");
         }
         return p;
     },
     49},
    {"GameResult count",
     [](size_t n) {
         std::string p = Packet("GameResult", {});
         for (int k = 0; k < 3; ++k) {
             for (int i = 0; i < 5; ++i)
                 p += F("");
             // The second player's card count is the long one, with complete players before and
             // after it.
             p += F(k == 1 ? std::string(n, '0') : "0");
         }
         return p;
     },
     31},
    {"GameResult card value",
     [](size_t n) {
         std::string p = Packet("GameResult", {});
         for (int k = 0; k < 3; ++k) {
             for (int i = 0; i < 5; ++i)
                 p += F("");
             // The first player gets one card whose number has the tested length; the other two
             // get none.
             p += k == 0 ? F("1") + F(Value(n)) + F("0") : F("0");
         }
         return p;
     },
     31},
    {"SendCard card value",
     [](size_t n) {
         // One card with number 3, whose suit has the tested length.
         return Packet("SendCard", {"1", "1", "3", Value(n)});
     },
     31},
    {"SendCard count",
     [](size_t n) {
         return Packet("SendCard", {"1", std::string(n, '0')});
     },
     31},
    {"SendCard id (no slot)",
     [](size_t n) {
         return Packet("SendCard", {Value(n), "0"});
     },
     32767},
    {"SendRemainCard card value",
     [](size_t n) {
         // The count is added by hand as a length word and one character, as this message reads
         // it. The card's number is the long value.
         return Packet("SendRemainCard", {"1"}) +
                std::string("\x01\x00"
                            "1",
                            3) +
                F(Value(n)) + F("0");
     },
     31},
    {"ChuPai card value",
     [](size_t n) {
         return Packet("ChuPai", {"1", "1", Value(n), "0"});
     },
     31},
    {"ChuPai count",
     [](size_t n) {
         return Packet("ChuPai", {"1", std::string(n, '0')});
     },
     7},
    {"ValidateSuccess GameType", [](size_t n) { return Packet("ValidateSuccess", {Value(n)}); },
     63},
    {"Chat content (no slot)",
     [](size_t n) {
         return Packet("Chat", {"0", "1,2,3", "p", "desk", " ", Value(n)});
     },
     32767},
};

TEST(UnpackLimits, AValueAtItsLimitConvertsOneByteMoreInvalidatesThePacket) {
    for (const LimitCase& c : kLimits) {
        // This shows only that the packet converts. That a value at its limit also arrives uncut
        // is checked by TheLimitedValueIsWrittenWhole.
        EXPECT_NE(Unpack(c.packet(c.limit)), "<null>") << c.what;
        EXPECT_EQ(Unpack(c.packet(c.limit + 1)), "<null>") << c.what;
    }
}

TEST(UnpackLimits, TheLimitedValueIsWrittenWhole) {
    // 63 bytes is the limit that kLimits gives for GameType, so this is the longest value that
    // fits there.
    std::string text = Unpack(Packet("ValidateSuccess", {Value(63)}));
    EXPECT_EQ(text, Msg("ValidateSuccess", "<GameInfo GameType=\"" + Value(63) + "\"/>"));
}

// ------------------------------------------------------------ packet rules

TEST(UnpackRules, HeaderBytesZeroAndTwoAreNotExamined) {
    std::string p = Packet("AutoPlay", {"7"});
    // Both bytes get values that Packet does not write, while byte 1, the id, stays and alone
    // decides the message.
    p[0] = '\x09';
    p[2] = '\x00';
    EXPECT_EQ(Unpack(p), Msg("AutoPlay", R"(<player id="7"/>)"));
}

TEST(UnpackRules, UnknownIdShortPacketAndNoFormGiveNothing) {
    EXPECT_EQ(Unpack(std::string("\x01\x05\x01", 3)), "<null>"); // no entry has id 5
    // 0x1e is 30, the id of ValidateFailed, so the id would be found and only the length of two
    // bytes can refuse the packet.
    EXPECT_EQ(Unpack(std::string("\x01\x1e", 2)), "<null>");     // shorter than the header
    EXPECT_EQ(Unpack(""), "<null>");
    // Known names without a received form: requests and text-only messages.
    for (const char* name :
         {"PlayerInfoValidate", "RequestDesk", "Leaving", "BeginChouPai", "ChouPai",
          "InvalidClientVersion", "EndBet", "BetSuccess", "MoneyIsNotEnough", "RankTopN",
          "PlayerRank", "DeakRank", "RemainTime", "PlayerMoneyNew"})
        EXPECT_EQ(Unpack(Packet(name, {"x", "y", "z"})), "<null>") << name;
}

TEST(UnpackRules, FieldsMustLieInsideThePacket) {
    // Only the first of the two JiaoFen fields. Each check below appends a different second one.
    std::string p = Packet("JiaoFen", {"1001"});
    EXPECT_EQ(Unpack(p + "\x05"), "<null>"); // half a length word
    EXPECT_EQ(Unpack(p + std::string("\x05\x00"
                                     "12",
                                     4)),
              "<null>"); // value runs past the end
    // The length word says 0x8000 and all 32768 bytes are really there, so the packet is refused
    // for the size of the value and not for running past its end.
    EXPECT_EQ(Unpack(p + std::string("\x00\x80", 2) + std::string(0x8000, 'x')), "<null>");
    // The next packet converts normally.
    EXPECT_EQ(Unpack(p + F("2")), Msg("JiaoFen", R"(<player id="1001" score="2"/>)"));
}

TEST(UnpackRules, EmptyFieldAndNulInsideAValue) {
    // The literal is split because \0 directly followed by 34 would be read as a single octal
    // escape. The field is five bytes long, but its value ends at the zero, which leaves "12".
    EXPECT_EQ(Unpack(Packet("JiaoFen", {"", std::string("12\0"
                                                        "34",
                                                        5)})),
              Msg("JiaoFen", R"(<player id="" score="12"/>)"));
}

TEST(UnpackRules, FirstEntryOfADuplicateIdGivesTheName) {
    std::vector<MsgEntry> table = Table();
    // Two entries now share the id of JiaoFen, and the one in front says AutoPlay. That form reads
    // a single field, so "7" becomes the id and the second field is ignored.
    table.insert(table.begin(), MsgEntry{IdOf("JiaoFen"), "AutoPlay", ""});
    EXPECT_EQ(Unpack(Packet("JiaoFen", {"7", "1"}), table), Msg("AutoPlay", R"(<player id="7"/>)"));
}

TEST(UnpackRules, LongMessagesAreNotCutAtTheWritersLimit) {
    // Longer than the 9999 bytes a request builder can write, so the converter must not share that
    // limit.
    std::string chat(12000, 'w');
    std::string text = Unpack(Packet("Chat", {"0", "1,2,3", "p", "desk", " ", chat}));
    EXPECT_NE(text.find(chat), std::string::npos);
    CGameProtocol g;
    // Parsing the text again shows that the parser takes the long message whole as well.
    std::unique_ptr<CMessage> m(g.Parse(text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(m);
    EXPECT_EQ(static_cast<CChatMsg*>(m.get())->chatContent, chat);
}

// ------------------------------------------------------------ both ways

// A field holding '&', references or markup reaches the parser as sent, the
// same as through the text form of the message.
TEST(PacketRoundTrip, FieldTextsArriveAsSent) {
    CGameProtocol g;
    for (const std::string& typed : testtext::MarkupFieldTexts()) {
        // The same text goes into all three free fields of a chat, raw, as a packet carries it.
        const std::string packed =
            Unpack(Packet("Chat", {"0", "1,2,3", typed, "desk", typed, typed}));
        // The same message written directly as text, with no packet involved, to serve as the
        // reference.
        const std::string text = testtext::WrittenMessage("QTZ", "Chat", "Chat",
                                                          {{"sysmsg", "0"},
                                                           {"color", "1,2,3"},
                                                           {"playername", typed},
                                                           {"messageplace", "desk"},
                                                           {"sendto", typed},
                                                           {"chatcontent", typed}});
        for (const std::string& form : {packed, text}) {
            std::unique_ptr<CMessage> m(g.Parse(form.data(), static_cast<int>(form.size())));
            ASSERT_TRUE(m) << form;
            // The type must be right before the cast below, because static_cast checks nothing at
            // run time.
            ASSERT_EQ(m->type, kMsgChat) << form;
            const auto* chat = static_cast<CChatMsg*>(m.get());
            EXPECT_EQ(chat->playerName, typed) << form;
            EXPECT_EQ(chat->sendTo, typed) << form;
            EXPECT_EQ(chat->chatContent, typed) << form;
        }
        // Beyond parsing alike, the two texts must be identical, so both ways escape the values in
        // the same manner.
        EXPECT_EQ(packed, text);
    }
}

TEST(PacketRoundTrip, ReceivedPacketsParseLikeTheirText) {
    // Nickname "N" for all three players, and one last card, number 9, for the first.
    std::string restore = Unpack(RestorePacket("N", 1, "9"));
    CGameProtocol g;
    std::unique_ptr<CMessage> m(g.Parse(restore.data(), static_cast<int>(restore.size())));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->type, kMsgRestorePlayer);
    // The parser turns some of the text into numbers: visible, showCard and bomb are compared as
    // integers, while memberId and nowPlayer stay strings.
    auto* r = static_cast<CReconnectMsg*>(m.get());
    EXPECT_EQ(r->memberId, "m");
    EXPECT_EQ(r->visible, 1);
    EXPECT_EQ(r->showCard, 0);
    EXPECT_EQ(r->nowPlayer, "1002");
    EXPECT_EQ(r->bomb, 2);
    // The packet holds a single space here, and the parser reads it as 0.
    EXPECT_EQ(r->jiaoFen[0], 0);
    // Index 2 is the last player, so all three were read in step.
    EXPECT_EQ(r->nickName[2], "N");
    // Card numbers are kept apart from the suits, so the card sent as "9" and "1" gives a list
    // with only 9 in it.
    EXPECT_EQ(r->lastNumbers[0], std::vector<int>{9});
    EXPECT_EQ(r->myNumbers, std::vector<int>{4});
    EXPECT_TRUE(r->bottomNumbers.empty());

    std::string remain = Unpack(Packet("SendRemainCard", {"9"}) +
                                std::string("\x01\x00"
                                            "1",
                                            3) +
                                F("16") + F("0"));
    // The count character "1" went through XML, where it shows only as the number of card
    // elements, and cardCount gets it back from there.
    std::unique_ptr<CMessage> s(g.Parse(remain.data(), static_cast<int>(remain.size())));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->type, kMsgSendRemainCard);
    EXPECT_EQ(static_cast<CSendRemainCardMsg*>(s.get())->cardCount, 1);
    EXPECT_EQ(static_cast<CSendRemainCardMsg*>(s.get())->number[0], 16);
}

} // namespace

namespace {

// The installation's message-id table names every message that has a packet
// form here, each with an id a packet can carry, no id twice.
TEST(InstalledTable, CoversEveryPacketFormWithDistinctIds) {
    // VESK_GAME_DATA_DIR has to be a string literal set by the build, because it is joined to the
    // file name at compile time.
    const std::vector<MsgEntry> table = ReadMessageTable(VESK_GAME_DATA_DIR "/QTZMsg.ini");
    // The same number as the names in kNames that have a packet form. With the names distinct and
    // each of them found below, the table holds exactly those. ASSERT stops here when the table
    // was not read.
    ASSERT_EQ(table.size(), 53u);
    for (size_t i = 0; i < table.size(); ++i) {
        // An id has one byte in the packet, so it must lie between 1 and 255. A larger one would
        // be cut to its low byte when sent, as 300 becomes 44.
        EXPECT_GT(table[i].id, 0) << table[i].name;
        EXPECT_LT(table[i].id, 256) << table[i].name;
        // Compares each pair once. Lookups take the first match, so a repeated id or name would
        // hide the later entry.
        for (size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_NE(table[i].id, table[j].id);
            EXPECT_NE(table[i].name, table[j].name);
        }
    }
    // Every name of the test table that has a form here converts with the
    // installed ids too.
    for (const char* name : kNames) {
        // These are the names at the end of kNames that have no packet form. A name of that kind
        // added there must be added here too, or the check below expects it in the installed
        // table.
        const bool textOnly =
            std::string(name) == "BeginChouPai" || std::string(name) == "ChouPai" ||
            std::string(name) == "InvalidClientVersion" || std::string(name) == "EndBet" ||
            std::string(name) == "BetSuccess" || std::string(name) == "MoneyIsNotEnough" ||
            std::string(name) == "RankTopN" || std::string(name) == "PlayerRank" ||
            std::string(name) == "DeakRank" || std::string(name) == "RemainTime" ||
            std::string(name) == "PlayerMoneyNew";
        // Works both ways: a name with a form must be present, and a text-only name must be
        // absent.
        EXPECT_EQ(FindMsgEntryByName(table, name) != nullptr, !textOnly) << name;
    }
    // Built by hand, because Packet takes its ids from the test table and not from the installed
    // one.
    std::string packet = std::string("\x01") +
                         static_cast<char>(FindMsgEntryByName(table, "AutoPlay")->id) + '\x01' +
                         F("42");
    EXPECT_EQ(Unpack(packet, table), Msg("AutoPlay", R"(<player id="42"/>)"));
}

} // namespace
