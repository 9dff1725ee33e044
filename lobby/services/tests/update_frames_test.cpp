// The update reply's frames gathered from receives: whole frames in any
// split, too long frames dropped however long they say they are, with sizes
// that do not wrap in 32 bits (this test runs in the 32-bit build too).
#include "UpdateReplyFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const uint32_t kMaxText = 1023;

std::string Header(uint32_t length) {
    std::string header(5, '\x01');
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<char>(length >> (8 * i) & 0xFF);
    return header;
}

std::string Frame(const std::string& text) {
    return Header(static_cast<uint32_t>(text.size())) + text;
}

const std::string kReply = "<AppInfo a=\"1\"/>";

struct FramesCase {
    const char* name;
    std::vector<std::string> receives;
    std::vector<std::string> texts; // every frame taken, in order
    uint32_t skipping;              // still to drop after the last receive
};

TEST(UpdateReplyFrames, GathersFramesAndDropsTooLongOnes) {
    const std::string reply = Frame(kReply);
    const FramesCase cases[] = {
        {"one frame", {reply}, {kReply}, 0},
        {"split in three", {reply.substr(0, 3), reply.substr(3, 7), reply.substr(10)}, {kReply}, 0},
        {"two frames in one receive", {reply + Frame("<b/>")}, {kReply, "<b/>"}, 0},
        {"text ends at its first NUL", {Frame(std::string("<c/>\0junk", 9))}, {"<c/>"}, 0},
        {"the longest text", {Frame(std::string(kMaxText, ' '))}, {std::string(kMaxText, ' ')}, 0},
        {"one byte longer is dropped",
         {Frame(std::string(kMaxText + 1, ' ')) + reply},
         {kReply},
         0},
        {"too long over several receives",
         {Header(3000) + std::string(1000, 'x'), std::string(1500, 'x'),
          std::string(500, 'x') + reply},
         {kReply},
         0},
        // 5 + 0xFFFFFFFB is 0 in 32 bits: the header must still be dropped
        // and the length counted off, not the same header read again.
        {"announces 0xFFFFFFFB bytes", {Header(0xFFFFFFFBu)}, {}, 0xFFFFFFFBu},
        {"announces 0xFFFFFFFB bytes, more follow",
         {Header(0xFFFFFFFBu), std::string(8192, 'x'), reply},
         {},
         0xFFFFFFFBu - 8192 - static_cast<uint32_t>(reply.size())},
        {"announces 0xFFFFFFFF bytes", {Header(0xFFFFFFFFu) + reply}, {}, 0xFFFFFFFFu - 21},
        {"announces 0xFFFFFFFC bytes in pieces",
         {Header(0xFFFFFFFCu).substr(0, 2), Header(0xFFFFFFFCu).substr(2), "yz"},
         {},
         0xFFFFFFFCu - 2},
    };
    for (const FramesCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateReplyFrames frames(kMaxText);
        std::vector<std::string> texts;
        for (const std::string& bytes : c.receives) {
            frames.Append(bytes.data(), bytes.size());
            std::string text;
            while (frames.Next(text))
                texts.push_back(text);
            // Never more kept than one accepted frame and one receive.
            EXPECT_LE(frames.Pending(), CUpdateReplyFrames::kHeaderSize + kMaxText + bytes.size());
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(frames.Skipping(), c.skipping);
        if (c.skipping) {
            EXPECT_EQ(frames.Pending(), 0u);
        }
    }
}

TEST(UpdateReplyFrames, AResetForgetsAFrameBeingDropped) {
    CUpdateReplyFrames frames(kMaxText);
    const std::string header = Header(0xFFFFFFFBu);
    frames.Append(header.data(), header.size());
    std::string text;
    EXPECT_FALSE(frames.Next(text));
    frames.Reset();
    const std::string reply = Frame(kReply);
    frames.Append(reply.data(), reply.size());
    ASSERT_TRUE(frames.Next(text));
    EXPECT_EQ(text, kReply);
}

} // namespace
