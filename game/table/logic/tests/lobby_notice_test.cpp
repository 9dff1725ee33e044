// The lobby's notice block as the table reads it, which tables a notice is
// for, and the movie requests made of it.
#include "LobbyNotice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a record in the layout the reader expects: text at byte 0, targets at 512, kind at 1024
// and parameter at 1028, both numbers lowest byte first. The block starts zeroed, so a string
// shorter than 512 bytes ends in a zero; a longer one is cut at 512 and leaves its field without a
// terminator.
std::vector<unsigned char> Block(const std::string& text, const std::string& targets, int kind,
                                 int parameter) {
    std::vector<unsigned char> block(LobbyNotice::kRecordSize, 0);
    std::memcpy(block.data(), text.data(), text.size() < 512 ? text.size() : 512);
    std::memcpy(block.data() + 512, targets.data(), targets.size() < 512 ? targets.size() : 512);
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned comes before the shift so that negative numbers split into bytes
        // predictably: -5 is stored as FB FF FF FF.
        block[1024 + i] = static_cast<unsigned char>(static_cast<uint32_t>(kind) >> (8 * i));
        block[1028 + i] = static_cast<unsigned char>(static_cast<uint32_t>(parameter) >> (8 * i));
    }
    return block;
}

TEST(LobbyNotice, ReadsTheFourFields) {
    const std::vector<unsigned char> block = Block("大厅公告", "12,7", 0, 30);
    LobbyNotice n;
    ASSERT_TRUE(ReadLobbyNotice(0, block.size(), block.data(), &n));
    EXPECT_EQ(n.text, "大厅公告");
    EXPECT_EQ(n.targets, "12,7");
    EXPECT_EQ(n.kind, 0);
    EXPECT_EQ(n.parameter, 30);

    // Reuses n, so the second read must replace the values left by the first.
    const std::vector<unsigned char> negative = Block("x", "0", 2, -5);
    ASSERT_TRUE(ReadLobbyNotice(0, negative.size(), negative.data(), &n));
    EXPECT_EQ(n.kind, 2);
    EXPECT_EQ(n.parameter, -5);
}

TEST(LobbyNotice, TakesOnlyWholeRecordsOfKindZero) {
    // The 1 here is the kind stored inside the record. The kind in the cases below is the separate
    // first argument, and only that one decides whether the block is taken.
    const std::vector<unsigned char> block = Block("text", "0", 1, 0);
    struct Case {
        uintptr_t kind;
        size_t size;
        bool taken;
    };
    const Case cases[] = {{0, 1032, true},  {1, 1032, false}, {2, 1032, false},
                          {0, 1031, false}, {0, 272, false},  {0, 0, false}};
    for (const Case& c : cases) {
        LobbyNotice n;
        n.text = "before";
        EXPECT_EQ(ReadLobbyNotice(c.kind, c.size, block.data(), &n), c.taken)
            << c.kind << "/" << c.size;
        // A refused block must leave the caller's notice as it was.
        if (!c.taken) EXPECT_EQ(n.text, "before");
    }
    LobbyNotice n;
    EXPECT_FALSE(ReadLobbyNotice(0, 1032, nullptr, &n));
}

TEST(LobbyNotice, UnterminatedTextsStopAt511Bytes) {
    std::vector<unsigned char> block = Block("", "", 0, 0);
    // With both fields full, no zero byte occurs before offset 1024, so a search for the
    // terminator alone would run from the text into the targets.
    std::memset(block.data(), 'a', 512);       // no terminator in the text
    std::memset(block.data() + 512, '7', 512); // nor in the targets
    LobbyNotice n;
    ASSERT_TRUE(ReadLobbyNotice(0, block.size(), block.data(), &n));
    EXPECT_EQ(n.text, std::string(511, 'a'));
    EXPECT_EQ(n.targets, std::string(511, '7'));
}

TEST(LobbyNotice, TargetsPickTheirRooms) {
    struct Case {
        const char* targets;
        const char* room;
        bool taken;
    };
    // Entries are compared whole and as text: "12" does not match room "123", nor "07" room "7". A
    // lone "0" matches every room tried. An empty room matches only an empty entry, as the one
    // after the comma in "12,".
    const Case cases[] = {
        {"12,7,30", "12", true}, {"12,7,30", "7", true},  {"12,7,30", "30", true},
        {"12,7,30", "1", false}, {"12,7,30", "3", false}, {"12,7,30", "", false},
        {"0", "99", true},       {"0", "", true},         {"", "", true},
        {"", "12", false},       {"12", "12", true},      {"12", "123", false},
        {"12,", "", true},       {",7", "", true},        {"7,,8", "", true},
        {"07", "7", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeIsForRoom(c.targets, c.room), c.taken)
            << "\"" << c.targets << "\" room \"" << c.room << "\"";
}

TEST(LobbyNotice, TheScrollRequestCarriesTheTextEscaped) {
    EXPECT_EQ(TrundleTextRequest("今晚比赛", 3),
              "<invoke name=\"trundleText\" returntype=\"xml\"><arguments><string>今晚比赛,3"
              "</string></arguments></invoke>");
    // The ampersand has to be escaped before the other characters, or in one pass; otherwise
    // "&lt;" would turn into "&amp;lt;".
    EXPECT_EQ(TrundleTextRequest("a<b & \"c\"", 1),
              "<invoke name=\"trundleText\" returntype=\"xml\"><arguments><string>"
              "a&lt;b &amp; &quot;c&quot;,1</string></arguments></invoke>");
    EXPECT_EQ(SetTextRequest(2, 376, 520),
              "<invoke name=\"setText\" returntype=\"xml\"><arguments><string>2,376,520"
              "</string></arguments></invoke>");
}

} // namespace
