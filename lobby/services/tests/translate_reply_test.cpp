// Packets into XML: the text of every reply row, nested lists, field limits,
// malformed packets, and texts beyond the XML writer's size.
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "Loomreader.h"
#include "ParseHelpers.h"
#include "RoomDeskList.h"
#include "TestFiles.h"
#include "TestText.h"
#include "WrittenMessage.h"
#include "TranslateMsg.h"

#include <gtest/gtest.h>

#include <memory>

using lobbytest::AppendField;
using lobbytest::Bytes;
using lobbytest::IdOf;
using lobbytest::Packet;

namespace {

// Checks CTranslateMsg::BinaryToXml by giving it hand-built packets and comparing the XML with
// expected text or with the message the parser makes of it. A test takes an id from IdOf, builds
// bytes with Packet or AppendField and passes them to Convert, which reports the outcome as a
// Converted; Envelope supplies the outer elements of the expected text. SetUp runs before each
// test because ids and names are matched through m_msgTable in the shared CLobbyData store. Tests
// that parse game lists fill that same store and clear it when they finish. The null flag keeps a
// dropped packet apart from a converted one.
struct Converted {
    bool null = true;
    std::string text;
};

// Each call uses a new translator, so no translator state carries over between packets. The
// returned array is owned here: unique_ptr<char[]> releases it with delete[], after the text has
// been copied into the result.
Converted Convert(const Bytes& packet) {
    CTranslateMsg translator;
    std::unique_ptr<char[]> text(
        translator.BinaryToXml(packet.data(), static_cast<unsigned>(packet.size())));
    Converted c;
    // A null result leaves the defaults in place, null true and text empty. Building a std::string
    // from a null pointer would be undefined behaviour.
    if (text) {
        c.null = false;
        c.text = text.get();
    }
    return c;
}

// Replies carry type "Request" too, so the type is fixed here. An empty body gives a self-closing
// Message element, which is what a reply without fields produces. Nothing is escaped, so the body
// must be passed exactly as it should appear in the output.
std::string Envelope(const std::string& game, const std::string& name, const std::string& body) {
    const std::string head =
        "<GameMessage game=\"" + game + "\"><Message name=\"" + name + "\" type=\"Request\"";
    return body.empty() ? head + "/></GameMessage>"
                        : head + ">" + body + "</Message></GameMessage>";
}

class ReplyPacketTest : public lobbytest::FreshStoreTest {
protected:
    // This replaces the base fixture's SetUp without calling it. One test below overwrites
    // m_msgTable, so a test must rely on what is set up here and not on what an earlier one left
    // behind.
    void SetUp() override { lobbytest::FreshStoreWithTable(); }
};

// One conversion: the fields in packet order, the row's game attribute, and the exact XML expected
// inside Message. An empty body means that Message has no child elements.
struct RowCase {
    const char* name;
    std::vector<std::string> fields;
    const char* game;
    const char* body;
};

// Every row with fixed fields: field i becomes attribute i of the row's body.
TEST_F(ReplyPacketTest, EveryFixedRow) {
    // The game attribute differs from row to row: LoginKey and LoginFailed share "LoginKey",
    // LoginSuccess has "Login", and Chat has "lobby" where Notice has "Lobby". The texts are
    // compared exactly, so the case of these letters counts, as does the spelling of attribute
    // names.
    const RowCase cases[] = {
        {"LoginKey", {"u1", "K9"}, "LoginKey", "<player id=\"u1\" ticket=\"K9\"/>"},
        {"LoginSuccess",
         {"u1", "100", "True", "False", "m1", "Nick", "1", "5", "6"},
         "Login",
         "<player name=\"u1\" money=\"100\" vip=\"True\" locked=\"False\" memberId=\"m1\" "
         "nickName=\"Nick\" sex=\"1\" moneyVesk=\"5\" gouWuJuan=\"6\"/>"},
        {"LoginFailed", {"bad"}, "LoginKey", "<failed reason=\"bad\"/>"},
        {"LowClientVersion", {}, "QTZ", ""},
        {"ValidateSuccess", {"3"}, "CommonGame", "<GameInfo GameType=\"3\"/>"},
        {"ValidateFailed", {"r"}, "QTZ", "<kick reason=\"r\"/>"},
        {"KickPlayer", {"r", "1", "0"}, "QTZ", "<kick reason=\"r\" close=\"1\" recontect=\"0\"/>"},
        {"KeepAlive", {}, "QTZ", ""},
        {"PingData", {}, "QTZ", ""},
        {"ReadyToEnterRoom",
         {"p", "T", "12"},
         "lobby",
         "<player id=\"p\" ticket=\"T\" roomid=\"12\"/>"},
        {"EnterRoomFailed",
         {"p", "12", "cmVhc29u"},
         "QTZ",
         "<kick id=\"p\" roomid=\"12\" reason=\"cmVhc29u\"/>"},
        {"EnterDeskAK", {"false"}, "QTZ", "<result Success=\"false\"/>"},
        {"PlayerChangeDesk",
         {"p", "n", "3", "12", "2", "true", "1"},
         "QTZ",
         "<player PlayerID=\"p\" niChen=\"n\" RoomID=\"3\" DeskId=\"12\" SeatNo=\"2\" "
         "OnDesk=\"true\" sex=\"1\"/>"},
        {"PlayerState",
         {"p", "4", "1", "true"},
         "QTZ",
         "<player playerID=\"p\" deskid=\"4\" seatNo=\"1\" ready=\"true\"/>"},
        {"PlayerLeave", {"p"}, "QTZ", "<player playerID=\"p\"/>"},
        {"GameStart", {"3", "12"}, "QTZ", "<desk RoomID=\"3\" DeskId=\"12\"/>"},
        {"GameOver", {"3", "12"}, "QTZ", "<desk RoomID=\"3\" DeskId=\"12\"/>"},
        {"Chat",
         {"1", "255,0,0", "pl", "2", "all", "hi"},
         "lobby",
         "<desk sysmsg=\"1\" color=\"255,0,0\" playername=\"pl\" messageplace=\"2\" sendto=\"all\" "
         "chatcontent=\"hi\"/>"},
        {"Notice", {"SGk=", "6"}, "Lobby", "<Notice body=\"SGk=\" style=\"6\"/>"},
        {"RefreshPlayerInfo",
         {"p", "N", "1", "2", "3", "4", "5", "6", "7", "8"},
         "QTZ",
         "<player playerID=\"p\" NiChen=\"N\" sex=\"1\" score=\"2\" Total=\"3\" Win=\"4\" "
         "Lose=\"5\" Draw=\"6\" Disconnected=\"7\" Money=\"8\"/>"},
    };
    for (const RowCase& c : cases) {
        Converted out = Convert(Packet(IdOf(c.name), c.fields));
        // A dropped row ends the test here, while a wrong text is reported below and the loop goes
        // on. Rows without fields, such as KeepAlive, must convert as well, to an empty Message
        // and not to null.
        ASSERT_FALSE(out.null) << c.name;
        EXPECT_EQ(out.text, Envelope(c.game, c.name, c.body)) << c.name;
    }
}

TEST_F(ReplyPacketTest, EveryListRow) {
    // The first field is a count and the rest are groups of a fixed size, ten fields for each
    // player of RoomPlayerList and two for each room of PlayerCount. RoomPlayerList puts its items
    // inside a Room element, which remains even when the count is 0; the other rows here put them
    // directly under Message.
    const RowCase cases[] = {
        {"RoomPlayerList",
         {"2", "a", "A", "1", "2", "3", "4", "5", "6", "7", "8",
          "b", "B", "0", "",  "",  "",  "",  "",  "",  ""},
         "QTZ",
         "<Room><player playerID=\"a\" NiChen=\"A\" sex=\"1\" score=\"2\" Total=\"3\" Win=\"4\" "
         "Lose=\"5\" Draw=\"6\" Disconnected=\"7\" Money=\"8\"/><player playerID=\"b\" "
         "NiChen=\"B\" sex=\"0\" score=\"\" Total=\"\" Win=\"\" Lose=\"\" Draw=\"\" "
         "Disconnected=\"\" Money=\"\"/></Room>"},
        {"RoomPlayerList", {"0"}, "QTZ", "<Room/>"},
        {"AddGame",
         {"1", "7", "QTZ", "C", "2.0"},
         "Lobby",
         "<addgame id=\"7\" name=\"QTZ\" chinesename=\"C\" version=\"2.0\"/>"},
        {"RemoveGame", {"2", "7", "8"}, "Lobby", "<removegame id=\"7\"/><removegame id=\"8\"/>"},
        {"AddRoom",
         {"1", "12", "R", "1.2.3.4,5.6.7.8", "7000,7001", "True", "5", "1", "4", "1"},
         "Lobby",
         "<addroom id=\"12\" chinesename=\"R\" ip=\"1.2.3.4,5.6.7.8\" port=\"7000,7001\" "
         "vip=\"True\" playercount=\"5\" style=\"1\" description=\"4\" GameId=\"1\"/>"},
        {"RemoveRoom", {"1", "12"}, "Lobby", "<removeroom id=\"12\"/>"},
        {"PlayerCount",
         {"2", "12", "3", "13", "0"},
         "Lobby",
         "<room Ri=\"12\" pc=\"3\"/><room Ri=\"13\" pc=\"0\"/>"},
        // A count that is not a positive number introduces nothing, and what
        // follows it is not read.
        {"RemoveRoom", {"-2", "12"}, "Lobby", ""},
        {"RemoveRoom", {"x"}, "Lobby", ""},
        {"RemoveRoom", {" +1", "12", "junk"}, "Lobby", "<removeroom id=\"12\"/>"},
    };
    for (const RowCase& c : cases) {
        Converted out = Convert(Packet(IdOf(c.name), c.fields));
        // A count of "-2" or "x" still has to give a message, just one without items. The count "
        // +1" reads as 1, so one id is taken and "junk" is left unread.
        ASSERT_FALSE(out.null) << c.name;
        EXPECT_EQ(out.text, Envelope(c.game, c.name, c.body)) << c.name;
    }
}

TEST_F(ReplyPacketTest, GameListNestsRoomsInTheirGame) {
    // Each game is four fields and its room count, followed at once by that many rooms of nine
    // fields. The leading 2 announces two games; game 1 has count 0, so the next field, "2", is
    // already the id of the second game, whose count 1 covers the last nine fields.
    Bytes p = Packet(IdOf("GameList"), {"2", "1",  "QTZ", "C1", "1.0", "0", "2", "VNO", "C2", "2.0",
                                        "1", "12", "R",   "h",  "p",   "0", "3", "0",   "4",  "1"});
    Converted out = Convert(p);
    ASSERT_FALSE(out.null);
    // The room count itself does not appear in the XML. A game without rooms closes itself, while
    // game 2 stays open around its room.
    EXPECT_EQ(out.text,
              Envelope("Lobby", "GameList",
                       "<game id=\"1\" name=\"QTZ\" chinesename=\"C1\" version=\"1.0\"/>"
                       "<game id=\"2\" name=\"VNO\" chinesename=\"C2\" version=\"2.0\">"
                       "<room id=\"12\" chinesename=\"R\" ip=\"h\" port=\"p\" vip=\"0\" "
                       "playercount=\"3\" style=\"0\" description=\"4\" GameId=\"1\"/></game>"));
}

TEST_F(ReplyPacketTest, DeskListNestsPlayersInTheirDesk) {
    // Players follow their desk's fields directly; in the packet a player's
    // fields are PlayerId, NiChen, SeatNo, ready, sex.
    Bytes p = Packet(IdOf("DeskList"),
                     {"true", "2", "D1", "3", "1",    "0", "false", "D2", "3", "2",     "2",
                      "true", "a", "A",  "0", "true", "1", "b",     "B",  "2", "false", "0"});
    Converted out = Convert(p);
    ASSERT_FALSE(out.null);
    // Unlike the room count of a game, the player count is written out as playerCount. It stands
    // before the start flag, so one more field is read after it before the players begin: D1 has 0
    // players and "false", and D2 follows directly.
    EXPECT_EQ(out.text,
              Envelope("QTZ", "DeskList",
                       "<Room AutoArrange=\"true\">"
                       "<desk Name=\"D1\" RoomId=\"3\" DeskId=\"1\" playerCount=\"0\" "
                       "start=\"false\"/>"
                       "<desk Name=\"D2\" RoomId=\"3\" DeskId=\"2\" playerCount=\"2\" "
                       "start=\"true\">"
                       "<player PlayerId=\"a\" NiChen=\"A\" SeatNo=\"0\" ready=\"true\" sex=\"1\"/>"
                       "<player PlayerId=\"b\" NiChen=\"B\" SeatNo=\"2\" ready=\"false\" "
                       "sex=\"0\"/></desk></Room>"));
}

// The desk view shows desks 1 to 100 by number, three seats at each: a list
// that also names desk 0, desks above 100, a desk twice and a fourth player
// keeps every desk and player the view has a place for, whatever the order.
TEST_F(ReplyPacketTest, DeskListKeepsWhatTheViewShowsByNumber) {
    // The 31 desks without a place come first, and the valid ones follow in falling order. Keeping
    // simply the first 100 entries would therefore stop at desk 32 and lose desks 31 to 1.
    std::vector<int> numbers = {0};
    for (int n = 101; n <= 130; ++n)
        numbers.push_back(n);
    for (int n = 100; n >= 1; --n)
        numbers.push_back(n);
    numbers.push_back(7); // a second desk 7
    // The list holds 1 + 30 + 100 + 1 = 132 desks. The count must match the number of desks
    // appended below, or the packet would end early or leave desks unread.
    Bytes p = Packet(IdOf("DeskList"), {"0", std::to_string(numbers.size())});
    for (int n : numbers) {
        const std::string id = std::to_string(n);
        // Desk 5 has four players: seats 0, 9 (no such seat), 1 and 2.
        const std::vector<std::string> seats =
            n == 5 ? std::vector<std::string>{"0", "9", "1", "2"} : std::vector<std::string>{"1"};
        // The elements are spelled as std::string because a braced list in a range-based for needs
        // a single element type; a bare literal among them would not compile.
        for (const std::string& f :
             {"D" + id, std::string("3"), id, std::to_string(seats.size()), std::string("0")})
            AppendField(p, f);
        // Player ids carry the position k and not the seat, so the result shows which player was
        // dropped: p5-1 is the one who asked for seat 9.
        for (size_t k = 0; k < seats.size(); ++k)
            for (const std::string& f : {"p" + id + "-" + std::to_string(k), "N" + id, seats[k],
                                         std::string("1"), std::string("0")})
                AppendField(p, f);
    }
    Converted out = Convert(p);
    ASSERT_FALSE(out.null);
    auto desks = lobbytest::ParseAs<CDeskInfoMsg>(out.text, LOBBY_MSG_DESK_INFO);
    // The list pointer is checked before TakeDesks, whose result is then owned by the unique_ptr
    // in this test.
    ASSERT_TRUE(desks && desks->desks);
    std::unique_ptr<CRoomDeskList> list(desks->TakeDesks());
    // Of the 132 desks sent, 31 have numbers outside 1 to 100 and one repeats desk 7, which leaves
    // 100. The loop then checks that these are the right ones and that each kept its own name.
    ASSERT_EQ(list->m_desks.size(), 100u);
    for (int n = 1; n <= 100; ++n) {
        CRoomDeskInfo* desk = list->FindDesk(std::to_string(n));
        ASSERT_TRUE(desk) << "desk " << n << " was lost";
        EXPECT_EQ(desk->m_name, "D" + std::to_string(n));
    }
    EXPECT_FALSE(list->FindDesk("0"));
    EXPECT_FALSE(list->FindDesk("101"));
    CRoomDeskInfo* five = list->FindDesk("5");
    // Joining id and seat in one string checks the players, their seats and their order in a
    // single comparison.
    std::vector<std::string> seated;
    for (DeskPlayer* player : five->m_players)
        seated.push_back(player->m_playerId + "@" + player->m_seatNo);
    EXPECT_EQ(seated, (std::vector<std::string>{"p5-0@0", "p5-2@1", "p5-3@2"}));
    // Both entries for desk 7 carry one player, so a size of 1 shows that the repeated desk added
    // no second one.
    EXPECT_EQ(list->FindDesk("7")->m_players.size(), 1u);
}

TEST_F(ReplyPacketTest, DeskCountIsItsLow16Bits) {
    // 65537 is 0x10001, whose low 16 bits are 1. 40000 does not fit a signed 16-bit number and
    // wraps to 40000 - 65536 = -25536, which is treated like a count of zero: the desk fields that
    // follow stay unread and the packet still converts.
    const int id = IdOf("DeskList");
    // 65537 -> 1 desk.
    Converted one = Convert(Packet(id, {"1", "65537", "D", "3", "1", "0", "0"}));
    ASSERT_FALSE(one.null);
    EXPECT_EQ(one.text,
              Envelope("QTZ", "DeskList",
                       "<Room AutoArrange=\"1\"><desk Name=\"D\" RoomId=\"3\" DeskId=\"1\" "
                       "playerCount=\"0\" start=\"0\"/></Room>"));
    // 40000 is negative as a 16-bit number: no desks.
    Converted none = Convert(Packet(id, {"1", "40000", "D", "3", "1", "0", "0"}));
    ASSERT_FALSE(none.null);
    EXPECT_EQ(none.text, Envelope("QTZ", "DeskList", "<Room AutoArrange=\"1\"/>"));
    // The count's text may hold 63 bytes, not 64.
    EXPECT_FALSE(Convert(Packet(id, {"1", std::string(62, '0') + "0"})).null);
    // The two texts are 63 and 64 zeros, both with the value 0, so the length alone decides
    // whether the packet is dropped.
    EXPECT_TRUE(Convert(Packet(id, {"1", std::string(63, '0') + "0"})).null);
}

// One place in a reply whose length limit is tested. The limit belongs to the place and not to the
// row's name alone, so DeskList appears three times: for a desk's name, for AutoArrange and for a
// player's name.
struct LimitCase {
    const char* name;
    std::vector<std::string> fields; // "@" marks the field made long
    size_t ok;
};

// The longest field each place accepts converts; one byte more drops the packet.
TEST_F(ReplyPacketTest, FieldLimits) {
    // 32767 is 0x7FFF, the largest length below the 0x8000 at which a length prefix counts as
    // malformed. Places with that limit accept whatever the packet format can carry, while those
    // with 255 have a tighter limit of their own.
    const LimitCase cases[] = {
        {"Chat", {"1", "0,0,0", "pl", "2", "all", "@"}, 255},
        {"LoginKey", {"@", "k"}, 255},
        {"Notice", {"@", "1"}, 32767},
        {"RefreshPlayerInfo", {"p", "@", "1", "", "", "", "", "", "", ""}, 32767},
        {"RemoveGame", {"1", "@"}, 32767},
        {"GameList", {"1", "1", "@", "", "", "0"}, 32767},
        {"DeskList", {"1", "1", "@", "3", "1", "0", "0"}, 255},
        {"DeskList", {"@", "0"}, 255},
        {"DeskList", {"1", "1", "D", "3", "1", "1", "0", "a", "@", "0", "1", "0"}, 255},
    };
    for (const LimitCase& c : cases) {
        for (size_t length : {c.ok, c.ok + 1}) {
            // The fields are copied for each length because the "@" is overwritten, and the second
            // pass needs to find it again.
            std::vector<std::string> fields = c.fields;
            for (std::string& f : fields)
                if (f == "@") f = std::string(length, 'v');
            Converted out = Convert(Packet(IdOf(c.name), fields));
            // The flag is compared with the expected outcome, so this one line covers both
            // lengths: for Chat, 255 bytes must convert and 256 must give null.
            EXPECT_EQ(out.null, length > c.ok) << c.name << " with a field of " << length;
        }
    }
    // A RefreshPlayerInfo nickname of 300 bytes converts.
    Converted nick = Convert(Packet(IdOf("RefreshPlayerInfo"),
                                    {"p", std::string(300, 'n'), "1", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(nick.null);
}

TEST_F(ReplyPacketTest, LengthBytesOf0x8000OrMoreAreMalformed) {
    // The length prefix has its low byte first, so 0x00, 0x80 means 0x8000, or 32768. Packet is
    // not used for this field; the prefix is written out by hand.
    Bytes p = {1, static_cast<unsigned char>(IdOf("Notice")), 1, 0x00, 0x80};
    // That many bytes really follow, and a valid second field after them. The null result
    // therefore comes from the length value and not from a packet that is too short.
    p.insert(p.end(), 0x8000, 'a');
    AppendField(p, "1");
    EXPECT_TRUE(Convert(p).null);
    // The next packet converts normally.
    EXPECT_FALSE(Convert(Packet(IdOf("Notice"), {"QQ==", "1"})).null);
}

TEST_F(ReplyPacketTest, ShortAndUnknownPacketsAreDropped) {
    const int gameStart = IdOf("GameStart");
    // The packet is 10 bytes: 3 for the header, 2 + 1 for "3" and 2 + 2 for "12". The loop tries
    // lengths 0 to 9, cutting inside the header, the length prefixes and the texts.
    Bytes whole = Packet(gameStart, {"3", "12"});
    // Every proper prefix is too short for the row.
    for (size_t n = 0; n < whole.size(); ++n) {
        // With n at 0 the vector is empty and its data() may be a null pointer, so this also
        // covers a call with a size of zero.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_TRUE(Convert(cut).null) << n << " bytes";
    }
    EXPECT_FALSE(Convert(whole).null);
    // Bytes after the last field are ignored.
    Bytes longer = whole;
    // These bytes would make no valid field, since 9, 9 read as a length asks for 2313 bytes. The
    // row has its two fields by then, so they are not read.
    longer.insert(longer.end(), {9, 9, 9});
    Converted extra = Convert(longer);
    ASSERT_FALSE(extra.null);
    EXPECT_EQ(extra.text, Envelope("QTZ", "GameStart", "<desk RoomID=\"3\" DeskId=\"12\"/>"));
    // An id no entry has, and a name without a reply row.
    EXPECT_TRUE(Convert(Packet(250, {"3", "12"})).null);
    // Login has an entry in the message table but is a request, so finding the name is not enough:
    // a reply row must exist for it too.
    EXPECT_TRUE(Convert(Packet(IdOf("Login"), {"3", "12"})).null);
    // Nested lists that end early.
    EXPECT_TRUE(Convert(Packet(IdOf("GameList"), {"1", "1", "Q", "C", "1", "1", "12"})).null);
    // The desk announces two players and the packet holds one. The complete first player is not
    // returned as a partial result; the whole packet gives null.
    EXPECT_TRUE(Convert(Packet(IdOf("DeskList"),
                               {"1", "1", "D", "3", "1", "2", "0", "a", "A", "0", "1", "0"}))
                    .null);
    EXPECT_TRUE(Convert(Packet(IdOf("RoomPlayerList"), {"1", "a"})).null);
}

TEST_F(ReplyPacketTest, HeaderBytesZeroAndTwoAreNotExamined) {
    Bytes p = Packet(IdOf("GameOver"), {"1", "2"});
    // Packet writes 1 in both of these places. Byte 1 is left alone because it holds the message
    // id that selects the row.
    p[0] = 7;
    p[2] = 0;
    Converted out = Convert(p);
    ASSERT_FALSE(out.null);
    EXPECT_EQ(out.text, Envelope("QTZ", "GameOver", "<desk RoomID=\"1\" DeskId=\"2\"/>"));
}

TEST_F(ReplyPacketTest, EmptyFieldsAndFieldsWithNul) {
    // An empty field travels as a length of 0 with no bytes after it. Its attribute is still
    // written, with an empty value, and "12" stays the third field and becomes roomid.
    Converted out = Convert(Packet(IdOf("ReadyToEnterRoom"), {"p", "", "12"}));
    ASSERT_FALSE(out.null);
    EXPECT_EQ(out.text, Envelope("lobby", "ReadyToEnterRoom",
                                 "<player id=\"p\" ticket=\"\" roomid=\"12\"/>"));
    // The length 5 is given explicitly because a std::string built from the literal alone would
    // stop at the NUL. The packet thus carries all five bytes, and the value in the XML ends after
    // "ab".
    Converted nul = Convert(Packet(IdOf("PlayerLeave"), {std::string("ab\0cd", 5)}));
    ASSERT_FALSE(nul.null);
    EXPECT_EQ(nul.text, Envelope("QTZ", "PlayerLeave", "<player playerID=\"ab\"/>"));
}

// A value holding quotes or angle brackets stays inside its attribute and
// reaches the parser unchanged.
TEST_F(ReplyPacketTest, MarkupInFieldsIsEscaped) {
    // Copied into the XML as it is, this value would close the desk element and open a second one
    // with its own RoomID. It goes into both playername and chatcontent, so two attributes of the
    // element are tested.
    const std::string typed = "x\"/><desk RoomID=\"9";
    Converted out = Convert(Packet(IdOf("Chat"), {"0", "1,2,3", typed, "2", "all", typed}));
    ASSERT_FALSE(out.null);
    auto chat = lobbytest::ParseAs<CLobbyChatMsg>(out.text, LOBBY_MSG_CHAT);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->playername, typed);
    EXPECT_EQ(chat->chatcontent, typed);
    // The first number is the lowest byte: "1,2,3" gives 1 + 512 + 196608 = 197121.
    EXPECT_EQ(chat->colour, 1u + 2u * 256 + 3u * 65536);
}

// A field holding '&', references or markup reaches the parser as sent, the
// same as through the text form of the reply.
TEST_F(ReplyPacketTest, FieldTextsArriveAsSent) {
    for (const std::string& typed : testtext::MarkupFieldTexts()) {
        Converted out = Convert(Packet(IdOf("Chat"), {"0", "1,2,3", typed, "2", "all", typed}));
        ASSERT_FALSE(out.null) << typed;
        // The same reply is built as text from attribute pairs, in the order of the packet's
        // fields. The order matters because the two texts are also compared as strings below.
        const std::string text = testtext::WrittenMessage("lobby", "Chat", "desk",
                                                          {{"sysmsg", "0"},
                                                           {"color", "1,2,3"},
                                                           {"playername", typed},
                                                           {"messageplace", "2"},
                                                           {"sendto", "all"},
                                                           {"chatcontent", typed}});
        // Each form is parsed on its own, so a failure shows which one lost the text. The equality
        // check after the loop is stricter: it also demands the same escaping.
        for (const std::string& form : {out.text, text}) {
            auto chat = lobbytest::ParseAs<CLobbyChatMsg>(form, LOBBY_MSG_CHAT);
            ASSERT_TRUE(chat) << form;
            EXPECT_EQ(chat->playername, typed) << form;
            EXPECT_EQ(chat->chatcontent, typed) << form;
        }
        EXPECT_EQ(out.text, text);
    }
}

// The text has the form the XML writer gives the same elements.
TEST_F(ReplyPacketTest, SameFormAsTheXmlWriter) {
    Converted out =
        Convert(Packet(IdOf("GameList"), {"2", "1", "Q\"<>", "C", "1", "1", "12", "R", "h", "p",
                                          "0", "3", "0",     "4", "1", "2", "",   "",  "",  "0"}));
    ASSERT_FALSE(out.null);
    // The element and attribute order below repeats that of the packet. The name with a quote and
    // angle brackets compares the escaping, and game 2 with its empty fields compares how empty
    // attributes and childless elements are written.
    XMLTextWriter w;
    w.WriteStartElement("GameMessage");
    w.WriteAttributeString("game", "Lobby");
    w.WriteStartElement("Message");
    w.WriteAttributeString("name", "GameList");
    w.WriteAttributeString("type", "Request");
    w.WriteStartElement("game");
    w.WriteAttributeString("id", "1");
    w.WriteAttributeString("name", "Q\"<>");
    w.WriteAttributeString("chinesename", "C");
    w.WriteAttributeString("version", "1");
    w.WriteStartElement("room");
    // Names and values are paired by index, in the order of a room's fields in the packet. The
    // loop bound 9 has to match both arrays.
    const char* roomAttrs[] = {"id",          "chinesename", "ip",          "port",  "vip",
                               "playercount", "style",       "description", "GameId"};
    const char* roomValues[] = {"12", "R", "h", "p", "0", "3", "0", "4", "1"};
    for (int i = 0; i < 9; ++i)
        w.WriteAttributeString(roomAttrs[i], roomValues[i]);
    // The calls close the innermost open element: this one ends the room and the next ends game 1,
    // so that game 2 becomes its sibling. The last two, after game 2 is closed, end Message and
    // GameMessage.
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteStartElement("game");
    w.WriteAttributeString("id", "2");
    for (const char* a : {"name", "chinesename", "version"})
        w.WriteAttributeString(a, "");
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndElement();
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> written(w.GetXmlData(&length));
    ASSERT_TRUE(written);
    // The written bytes are taken with the length from GetXmlData, so the comparison does not
    // depend on a NUL after the last character.
    EXPECT_EQ(out.text, std::string(reinterpret_cast<char*>(written.get()), length));
}

// A game list far beyond the XML writer's 9,999 characters arrives whole
// and fills the store.
TEST_F(ReplyPacketTest, LargeGameListIsNotLost) {
    std::vector<std::string> fields = {"40"};
    for (int g = 0; g < 40; ++g) {
        for (const std::string& f : {std::to_string(g), std::string("G"), std::string("Game"),
                                     std::string("1.0"), std::string("3")})
            fields.push_back(f);
        for (int r = 0; r < 3; ++r) {
            for (const std::string& f :
                 {std::to_string(g * 10 + r), std::string("Room name"), std::string("10.0.0.1"),
                  std::string("7000"), std::string("0"), std::string("12"), std::string("0"),
                  std::string("1"), std::string("1")})
                fields.push_back(f);
        }
    }
    Converted out = Convert(Packet(IdOf("GameList"), fields));
    ASSERT_FALSE(out.null);
    // This guards the test itself: if the sample data were shortened below the size that matters,
    // the checks after it would prove nothing about long texts.
    EXPECT_GT(out.text.size(), 10000u);

    std::unique_ptr<CMessage> m = lobbytest::ParseText(out.text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, LOBBY_MSG_GAME_INFO);
    CLobbyData* store = CLobbyData::Instance();
    // Parsing a GameList puts the games into the shared store, so the result is read there and not
    // from the message. The store is emptied at the end so that these 40 games do not remain in
    // it.
    ASSERT_EQ(store->m_gameList.size(), 40u);
    EXPECT_EQ(store->m_gameList[39]->rooms.size(), 3u);
    RoomEntry* last = store->FindRoomById(392);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->game, store->m_gameList[39]);
    store->ClearGameLists();
}

TEST_F(ReplyPacketTest, LargeNoticeIsNotLost) {
    // 32767 bytes is the longest field a packet can carry, so this is the largest body a Notice
    // can have.
    const std::string body(32767, 'Q');
    Converted out = Convert(Packet(IdOf("Notice"), {body, "2"}));
    ASSERT_FALSE(out.null);
    auto notice = lobbytest::ParseAs<CNoticeMsg>(out.text, LOBBY_MSG_NOTICE);
    ASSERT_TRUE(notice);
    // The body arrives decoded from Base64, where four characters give three bytes. 32767 is 8191
    // groups of four with three characters left over, which give two more bytes: 24573 + 2 =
    // 24575.
    EXPECT_EQ(notice->body.size(), 32767u / 4 * 3 + 2);
    EXPECT_EQ(notice->style, 2);
}

// What the parser makes of translated replies: every row with a message
// class gives a message of the right type.
TEST_F(ReplyPacketTest, TranslatedRepliesParse) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        // These numbers are compared directly with CMessage::type, so renumbering the message
        // types means changing this column too.
        int type; // -1: no message
    } cases[] = {
        {"LoginKey", {"u", "k"}, 0},
        {"LoginSuccess", {"u", "1", "True", "False", "m", "n", "1", "2", "3"}, 1},
        {"LoginFailed", {"r"}, 2},
        {"LowClientVersion", {}, 3},
        {"ReadyToEnterRoom", {"p", "t", "1"}, 4},
        {"EnterRoomFailed", {"p", "1", "cg=="}, 5},
        {"GameList", {"0"}, 6},
        {"KickPlayer", {"r", "1", "1"}, 7},
        {"PlayerChangeDesk", {"p", "n", "1", "2", "0", "1", "1"}, 9},
        {"ValidateFailed", {"r"}, 10},
        {"Notice", {"cg==", "1"}, 11},
        {"EnterDeskAK", {"1"}, 12},
        {"PlayerState", {"p", "1", "1", "1"}, 13},
        {"GameStart", {"1", "2"}, 14},
        {"GameOver", {"1", "2"}, 15},
        {"Chat", {"0", "1,1,1", "p", "1", "all", "c"}, 16},
        {"RoomPlayerList", {"1", "p", "n", "1", "", "", "", "", "", "", ""}, 17},
        {"RefreshPlayerInfo", {"p", "n", "1", "", "", "", "", "", "", ""}, 18},
        {"PlayerLeave", {"p"}, 19},
        {"AddGame", {"1", "1", "Q", "C", "1"}, 20},
        {"RemoveGame", {"1", "1"}, 21},
        {"AddRoom", {"1", "1", "R", "h", "p", "0", "1", "0", "1", "1"}, 22},
        {"RemoveRoom", {"1", "1"}, 23},
        {"PlayerCount", {"1", "1", "2"}, 24},
        {"ValidateSuccess", {"1"}, -1},
        {"KeepAlive", {}, -1},
        {"PingData", {}, -1},
    };
    for (const Case& c : cases) {
        Converted out = Convert(Packet(IdOf(c.name), c.fields));
        ASSERT_FALSE(out.null) << c.name;
        std::unique_ptr<CMessage> m = lobbytest::ParseText(out.text);
        // Replies marked -1 convert to XML without trouble; it is the parser that returns no
        // message for them.
        if (c.type < 0) {
            EXPECT_EQ(m, nullptr) << c.name;
        } else {
            ASSERT_TRUE(m) << c.name;
            EXPECT_EQ(m->type, c.type) << c.name;
        }
    }
    // RoomPlayerList keeps its one player: the wrapper is passed over.
    auto list = lobbytest::ParseAs<CRoomPlayerList>(
        Convert(Packet(IdOf("RoomPlayerList"), {"1", "p", "n", "1", "", "", "", "", "", "", ""}))
            .text,
        LOBBY_MSG_ROOM_PLAYER_LIST);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->players.size(), 1u);
    // DeskList with its desks.
    auto desks = lobbytest::ParseAs<CDeskInfoMsg>(
        Convert(Packet(IdOf("DeskList"),
                       {"false", "1", "D", "3", "1", "1", "true", "a", "A", "2", "false", "1"}))
            .text,
        LOBBY_MSG_DESK_INFO);
    ASSERT_TRUE(desks);
    // TakeDesks hands the list over to the caller, and the unique_ptr frees it. Reading
    // autoArrange from the message afterwards is still valid, as desks stays alive.
    std::unique_ptr<CRoomDeskList> list2(desks->TakeDesks());
    ASSERT_TRUE(list2);
    EXPECT_EQ(desks->autoArrange, 0);
    ASSERT_EQ(list2->m_desks.size(), 1u);
    ASSERT_EQ(list2->m_desks[0]->m_players.size(), 1u);
    EXPECT_EQ(list2->m_desks[0]->m_players[0]->m_seatNo, "2");
    // The texts "true" and "false" become numbers in the parsed objects: "false" gives 0 both for
    // the player's ready field and for autoArrange above.
    EXPECT_EQ(list2->m_desks[0]->m_players[0]->m_ready, 0);
    EXPECT_EQ(list2->m_desks[0]->m_players[0]->m_sex, 1);
    CLobbyData::Instance()->ClearGameLists();
}

TEST_F(ReplyPacketTest, DuplicateIdsTakeTheFirstName) {
    // The table is replaced with entries whose ids clash or do not fit a byte. Id 50 is listed for
    // two names, and the text expected below shows that the search stops at the first.
    CLobbyData::Instance()->m_msgTable = {
        {50, "GameStart", ""}, {50, "GameOver", ""}, {300, "KeepAlive", ""}};
    Converted out = Convert(Packet(50, {"1", "2"}));
    ASSERT_FALSE(out.null);
    EXPECT_EQ(out.text, Envelope("QTZ", "GameStart", "<desk RoomID=\"1\" DeskId=\"2\"/>"));
    // Id 300 never matches a received byte (44 included).
    EXPECT_TRUE(Convert(Packet(44, {})).null);
}

} // namespace
