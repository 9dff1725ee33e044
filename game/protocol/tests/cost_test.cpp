// What a hostile packet costs on its way in: a few bytes per item must not
// build more than the message can mean (54 cards, three seats).
#include "AllocationMeter.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "GameTranslateMsg.h"
#include "TimeScale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Read from disk once, on first use, and then shared. Building the packets calls this before the
// meter is reset, so loading the table is not part of the measured peak.
const std::vector<MsgEntry>& Table() {
    static const std::vector<MsgEntry> table = ReadMessageTable(VESK_GAME_DATA_DIR "/QTZMsg.ini");
    return table;
}

// A field is a two-byte length, low byte first, and then the bytes: "p1" becomes 02 00 70 31 and
// an empty field is just 00 00. Values must stay at or below 65535 bytes to fit the length.
std::string Field(const std::string& value) {
    std::string f;
    f += static_cast<char>(value.size() & 0xFF);
    f += static_cast<char>(value.size() >> 8);
    return f + value;
}

// An unknown name records a failure and goes on with id 0 instead of reading through a null entry.
std::string Header(const char* name) {
    const MsgEntry* e = FindMsgEntryByName(Table(), name);
    EXPECT_TRUE(e) << name;
    return std::string("\x01", 1) + static_cast<char>(e ? e->id : 0) + '\x01';
}

// A ChuPai with count empty cards.
std::string ChuPai(int count) {
    // Each empty card is two empty fields, 4 bytes, so 200,000 cards make a packet of 800,015
    // bytes with the 15 bytes in front.
    std::string p = Header("ChuPai") + Field("p1") + Field(std::to_string(count));
    for (int i = 0; i < count; ++i)
        p += Field("") + Field("");
    return p;
}

// A DeskPlayerInfo with count players of empty fields.
std::string DeskPlayerInfo(int count) {
    std::string p = Header("DeskPlayerInfo");
    for (int i = 0; i < 4; ++i)
        p += Field("");
    p += Field(std::to_string(count));
    // Nine empty fields per player make 18 bytes, so 100,000 players take 1,800,000 bytes.
    for (int i = 0; i < count * 9; ++i)
        p += Field("");
    return p;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct PacketCase {
    const char* what;
    std::string packet;
    const char* element;
    size_t kept;
};

// Translated and parsed as the client's receiver does it.
TEST(GamePacketCost, ListsBuildAtMostWhatTheTableHolds) {
    const PacketCase cases[] = {
        {"ChuPai of 200,000 cards", ChuPai(200000), "<card ", 54},
        {"DeskPlayerInfo of 100,000 players", DeskPlayerInfo(100000), "<player ", 3},
    };
    for (const PacketCase& c : cases) {
        testmeter::Reset();
        const auto start = std::chrono::steady_clock::now();
        CTranslateMsg translator(Table());
        std::unique_ptr<char[]> text(
            translator.BinaryToXml(reinterpret_cast<const unsigned char*>(c.packet.data()),
                                   static_cast<int>(c.packet.size())));
        ASSERT_TRUE(text) << c.what;
        CGameProtocol protocol;
        std::unique_ptr<CMessage> message(
            protocol.Parse(text.get(), static_cast<int>(std::strlen(text.get()))));
        const auto spent = std::chrono::steady_clock::now() - start;
        // The allowance is the packet's own size plus 262,144 bytes, so the peak for the card
        // packet must stay below 1,062,159 bytes, about 5 bytes per card sent.
        EXPECT_LT(testmeter::PeakBytes(), c.packet.size() + 256 * 1024) << c.what;
        EXPECT_LT(spent, testtime::Bound(2000)) << c.what;
        EXPECT_EQ(Count(text.get(), c.element), c.kept) << c.what;
        EXPECT_TRUE(message) << c.what;
    }
}

// A play sent as text holds at most a deck of cards however many follow.
TEST(GamePacketCost, ParsedPlayKeepsAtMostADeck) {
    std::string text = "<GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\">"
                       "<player id=\"p1\"/>";
    for (int i = 0; i < 100000; ++i)
        text += "<card number=\"3\" suit=\"1\"/>";
    text += "</Message></GameMessage>";
    CGameProtocol protocol;
    std::unique_ptr<CMessage> message(protocol.Parse(text.data(), static_cast<int>(text.size())));
    // The cast also gives null for a null message, so the assertion below covers a failed parse as
    // well as a wrong class.
    auto* play = dynamic_cast<CCardOutResultMsg*>(message.get());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->numbers.size(), 54u);
    EXPECT_EQ(play->suits.size(), 54u);
}

} // namespace
