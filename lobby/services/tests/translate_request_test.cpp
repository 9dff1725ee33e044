// Requests into packets: the bytes of every request row, the 1024-byte
// limit, and the requests that have no packet.
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "Loomreader.h"
#include "TestFiles.h"
#include "TranslateMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using lobbytest::Bytes;
using lobbytest::Hex;
using lobbytest::IdOf;
using lobbytest::Packet;

namespace {

// Checks CTranslateMsg::XmlToBinary by translating request texts and comparing the packets with
// expected bytes, mostly as hex so that a mismatch can be read. The texts come from the
// CLobbyProtocol builders through Built or are written out where a test needs a shape of its own.
// Translate runs the conversion with a new translator and returns a copy of the packet, reporting
// null separately. The id byte is looked up by name in m_msgTable of the shared CLobbyData store,
// which SetUp prepares before each test and two tests then change.
class RequestPacketTest : public lobbytest::FreshStoreTest {
protected:
    void SetUp() override { lobbytest::FreshStoreWithTable(); }

    // The packet of a request text, or an empty vector with null.
    static Bytes Translate(const std::string& text, bool* null = nullptr) {
        CTranslateMsg translator;
        unsigned char* p = translator.XmlToBinary(text.c_str());
        if (null) *null = (p == nullptr);
        if (!p) {
            // Checked at each null result in these tests: a request without a packet must also
            // report a length of 0.
            EXPECT_EQ(translator.PacketLength(), 0u);
            return Bytes();
        }
        // The array is not freed here, and its bytes are copied before the translator goes out of
        // scope. The length has to be asked of the same translator that made the packet.
        return Bytes(p, p + translator.PacketLength());
    }

    // The length is taken by reference on purpose. In Built(p.BuildLogin(..., &n), n) the order in
    // which arguments are evaluated is not fixed, so a copy of n could be made before the builder
    // sets it. The reference is read in the body, when the builder has returned. The array is
    // owned and freed here.
    static std::string Built(unsigned char* data, const unsigned& length) {
        std::unique_ptr<unsigned char[]> owned(data);
        return data ? std::string(reinterpret_cast<char*>(data), length) : std::string();
    }
};

TEST_F(RequestPacketTest, EveryBuilderRow) {
    CLobbyProtocol p;
    unsigned n = 0;
    struct Case {
        std::string text;
        Bytes expected;
    } cases[] = {
        // The game name of Login is not carried.
        {Built(p.BuildLogin("u1", "1.0.0.1", "Tovarin", &n), n),
         Packet(IdOf("Login"), {"u1", "1.0.0.1"})},
        {Built(p.BuildPlayerValidate("u1", "ABCDEF", &n), n),
         Packet(IdOf("PlayerValidate"), {"u1", "ABCDEF"})},
        {Built(p.BuildRequestRoomList("u1", &n), n), Packet(IdOf("RequestRoomList"), {"u1"})},
        {Built(p.BuildRequestEnterRoom("u1", "1203", &n), n),
         Packet(IdOf("RequestEnterRoom"), {"u1", "1203"})},
        {Built(p.BuildChat("255,0,0", "pl", "1", "all", "hi", &n), n),
         Packet(IdOf("Chat"), {"0", "255,0,0", "pl", "1", "all", "hi"})},
    };
    for (const Case& c : cases) {
        // Built returns an empty string when a builder gives null, so this stops the test before
        // such a text reaches the translator.
        ASSERT_FALSE(c.text.empty());
        EXPECT_EQ(Hex(Translate(c.text)), Hex(c.expected)) << c.text;
    }
}

TEST_F(RequestPacketTest, RequestEnterDeskExactBytes) {
    CLobbyProtocol p;
    unsigned n = 0;
    const int id = IdOf("RequestEnterDesk");
    // The bytes are written out and not made with Packet, which pins down the layout itself: three
    // header bytes, then for each field a two-byte length, low byte first, and the text. "12"
    // becomes 02 00 31 32, and the whole packet is 13 bytes.
    Bytes expected = {1,    static_cast<unsigned char>(id),
                      1,    0x01,
                      0x00, 0x33,
                      0x02, 0x00,
                      0x31, 0x32,
                      0x01, 0x00,
                      0x30};
    EXPECT_EQ(Hex(Translate(Built(p.BuildRequestEnterDesk("3", "12", "0", &n), n))), Hex(expected));
}

TEST_F(RequestPacketTest, PingDataIsTheThreeHeaderBytes) {
    const std::string ping =
        "<GameMessage game=\"QTZ\"><Message name=\"PingData\" type=\"Request\"/></GameMessage>";
    Bytes packet = Translate(ping);
    EXPECT_EQ(Hex(packet), Hex({1, static_cast<unsigned char>(IdOf("PingData")), 1}));
}

TEST_F(RequestPacketTest, RowsTakeTheFirstAttributesWhateverTheirNames) {
    const std::string mac =
        "<GameMessage game=\"Lobby\"><Message name=\"MACAddr\" type=\"Request\">"
        "<mac addr=\"00-1A-2B\" more=\"ignored\"/></Message></GameMessage>";
    // The row takes one field, so the second attribute is left out of the packet.
    EXPECT_EQ(Hex(Translate(mac)), Hex(Packet(IdOf("MACAddr"), {"00-1A-2B"})));

    const std::string deskMsg =
        "<GameMessage game=\"QTZ\"><Message name=\"RequestEnterDeskMessage\" type=\"Request\">"
        "<d a=\"1\" b=\"2\" c=\"3\" d=\"4\"/></Message></GameMessage>";
    EXPECT_EQ(Hex(Translate(deskMsg)),
              Hex(Packet(IdOf("RequestEnterDeskMessage"), {"1", "2", "3"})));

    // Missing attributes travel as empty fields.
    const std::string deskList =
        "<GameMessage game=\"QTZ\"><Message name=\"RequestDeskList\" type=\"Request\">"
        "<d a=\"7\"/></Message></GameMessage>";
    // The row has three fields whatever the text provides. With a="7" alone, the other two are
    // sent as a length of 0, and the request without a body element below sends three such fields.
    EXPECT_EQ(Hex(Translate(deskList)), Hex(Packet(IdOf("RequestDeskList"), {"7", "", ""})));

    const std::string noBody =
        "<GameMessage game=\"QTZ\"><Message name=\"RequestDeskList\" type=\"Request\"/>"
        "</GameMessage>";
    EXPECT_EQ(Hex(Translate(noBody)), Hex(Packet(IdOf("RequestDeskList"), {"", "", ""})));
}

TEST_F(RequestPacketTest, EscapedTextTravelsAsTypedBytes) {
    CLobbyProtocol p;
    unsigned n = 0;
    // The text mixes characters that XML must escape with two bytes above 0x7F. The builder
    // escapes and the translator undoes it, so the packet carries the same 11 bytes as typed.
    const std::string typed = "a\"b<c>d&e\xC4\xE3";
    std::string text = Built(p.BuildChat("1,2,3", typed, "1", "all", typed, &n), n);
    EXPECT_EQ(Hex(Translate(text)),
              Hex(Packet(IdOf("Chat"), {"0", "1,2,3", typed, "1", "all", typed})));
}

TEST_F(RequestPacketTest, NamesWithoutRowOrEntryGiveNoPacket) {
    bool null = false;
    // No request row.
    Translate("<GameMessage game=\"QTZ\"><Message name=\"PlayerInfoValidate\" type=\"Request\">"
              "<p id=\"1\"/></Message></GameMessage>",
              &null);
    EXPECT_TRUE(null);
    // A reply-only name has no request row either.
    Translate("<GameMessage game=\"QTZ\"><Message name=\"GameStart\" type=\"Request\">"
              "<p id=\"1\"/></Message></GameMessage>",
              &null);
    EXPECT_TRUE(null);
    // A single element: no Message, no name.
    Translate("<GameMessage game=\"QTZ\"/>", &null);
    EXPECT_TRUE(null);

    // A row whose name the table lacks.
    std::vector<MsgEntry>& table = CLobbyData::Instance()->m_msgTable;
    // erase returns the iterator after the removed entry, so the loop steps forward only when
    // nothing was removed. Advancing the old iterator after an erase would be undefined behaviour.
    for (auto it = table.begin(); it != table.end();)
        it = (it->name == "Chat") ? table.erase(it) : it + 1;
    CLobbyProtocol p;
    unsigned n = 0;
    Translate(Built(p.BuildChat("0,0,0", "a", "1", "all", "b", &n), n), &null);
    EXPECT_TRUE(null);
}

TEST_F(RequestPacketTest, PacketOfAtMost1024Bytes) {
    CLobbyProtocol p;
    unsigned n = 0;
    // Header 3 + six length prefixes 12 + "0" "0,0,0" "p" "1" "all" = 11 bytes.
    const size_t room = 1024 - 3 - 12 - 11;
    // Starts as true so that the check below passes only if Translate has really set it to false.
    bool null = true;
    // The text is 1024 - 26 = 998 characters and fills the packet exactly. The second call adds
    // one character, for 1025 bytes, and must give null and not a shortened packet.
    Bytes fits = Translate(
        Built(p.BuildChat("0,0,0", "p", "1", "all", std::string(room, 'x'), &n), n), &null);
    EXPECT_FALSE(null);
    EXPECT_EQ(fits.size(), 1024u);

    Translate(Built(p.BuildChat("0,0,0", "p", "1", "all", std::string(room + 1, 'x'), &n), n),
              &null);
    EXPECT_TRUE(null);
}

TEST_F(RequestPacketTest, TextThatIsNotXmlThrows) {
    CTranslateMsg translator;
    // Text that cannot be read as XML raises an exception, unlike an unknown name, which gives
    // null. A caller has to handle both, and the length is 0 in either case.
    EXPECT_THROW(translator.XmlToBinary("MAC=00-11-22-33-44-55"), XMLReadError);
    EXPECT_EQ(translator.PacketLength(), 0u);
}

TEST_F(RequestPacketTest, DuplicateNamesUseTheFirstId) {
    CLobbyData::Instance()->m_msgTable = {{40, "Chat", ""}, {41, "Chat", ""}, {300, "Login", ""}};
    CLobbyProtocol p;
    unsigned n = 0;
    Bytes chat = Translate(Built(p.BuildChat("0,0,0", "a", "1", "all", "b", &n), n));
    // The size is asserted before the id byte is read, because Translate returns an empty vector
    // when there is no packet.
    ASSERT_GE(chat.size(), 3u);
    EXPECT_EQ(chat[1], 40);
    // An id beyond a byte sends its low eight bits.
    Bytes login = Translate(Built(p.BuildLogin("u", "v", "g", &n), n));
    ASSERT_GE(login.size(), 3u);
    // 300 - 256 = 44. Sending cuts the id down to a byte and still produces a packet.
    EXPECT_EQ(login[1], 44);
}

} // namespace
