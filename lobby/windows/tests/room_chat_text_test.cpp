// The room chat without windows: the content escapes both ways, face codes
// read out of a line, the send interval, the player list's row order and
// the face picker's size.
#include "ChatThrottle.h"
#include "RoomChatText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(ChatEscapes, EachCharacterTravelsAsItsCode) {
    struct Case {
        const char* plain;
        const char* wire;
    };
    const Case cases[] = {
        {"a/b=c", "a@_5b@_2c"},
        {"\"=<>/&", "@_1@_2@_3@_4@_5@_6"},
        {"<a href=\"x\">", "@_3a href@_2@_1x@_1@_4"},
        {"牌友 hi", "牌友 hi"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roomchat::EscapeChat(c.plain), c.wire) << c.plain;
        EXPECT_EQ(roomchat::UnescapeChat(c.wire), c.plain) << c.wire;
    }
    EXPECT_EQ(roomchat::UnescapeChat("a@_5b"), "a/b");
}

TEST(ChatEscapes, ReceivedCodesAreUndoneInOrder) {
    // "@_2" made by undoing "@_6" earlier stays; codes are undone first to last.
    EXPECT_EQ(roomchat::UnescapeChat("@@_62"), "@&2");
    EXPECT_EQ(roomchat::UnescapeChat("@_7@_"), "@_7@_");
}

// What SplitFaceCodes hands on, as "text|" and "[code=file]" pieces.
std::string Pieces(const std::string& text) {
    const std::map<std::string, std::string> faces = {{"/001", "f1.gif"}, {"/0a\xb0", "g.gif"}};
    std::string out;
    roomchat::SplitFaceCodes(
        text,
        [&](const std::string& code) {
            auto it = faces.find(code);
            return it == faces.end() ? std::string() : it->second;
        },
        [&](const std::string& plain) { out += plain + "|"; },
        [&](const std::string& code, const std::string& file) {
            out += "[" + code + "=" + file + "]";
        });
    return out;
}

TEST(FaceCodes, KnownCodesBecomeFacesTheRestStaysText) {
    struct Case {
        const char* text;
        const char* pieces;
    };
    const Case cases[] = {
        {"hi/001there", "hi|[/001=f1.gif]there|"},
        {"hi/00", "hi/00|"},
        {"/999x", "/999x|"},
        {"/001/001", "[/001=f1.gif][/001=f1.gif]"},
        {"a//001", "a//001|"},
        {"/", "/|"},
        // A double-byte character split between a code and the text.
        {"/0a\xb0\xa1z", "[/0a\xb0=g.gif]\xa1z|"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

TEST(ChatThrottleTest, OneLinePerTwoSeconds) {
    ChatThrottle throttle(2000);
    struct Step {
        uint32_t now;
        bool passes;
    };
    const Step steps[] = {{100000, true}, {101500, false}, {101999, false},
                          {102000, true}, {102001, false}, {110000, true}};
    for (const Step& s : steps)
        EXPECT_EQ(throttle.Pass(s.now), s.passes) << s.now;
}

TEST(ChatThrottleTest, TheClockMayWrap) {
    ChatThrottle throttle(2000);
    EXPECT_TRUE(throttle.Pass(0xFFFFFF00u));
    EXPECT_FALSE(throttle.Pass(0x00000100u));
    EXPECT_TRUE(throttle.Pass(0x00000800u));
}

TEST(PlayerRowsTest, OwnRowFirstOthersByTheirPlace) {
    using Rows = std::vector<std::pair<int, int>>;
    EXPECT_EQ(roomchat::PlayerRows({"甲", "乙", "牌友", "丁"}, "牌友"),
              (Rows{{2, 0}, {0, 1}, {1, 2}, {3, 4}}));
    EXPECT_EQ(roomchat::PlayerRows({"甲", "乙"}, "牌友"), (Rows{{0, 1}, {1, 2}}));
    EXPECT_EQ(roomchat::PlayerRows({"牌友"}, "牌友"), (Rows{{0, 0}}));
    EXPECT_TRUE(roomchat::PlayerRows({}, "牌友").empty());
}

TEST(ChatLine, ColourAndContent) {
    EXPECT_EQ(roomchat::ColourText(0x00FFDB79u), "121,219,255");
    EXPECT_EQ(roomchat::ColourText(0x000000FFu), "255,0,0");
    EXPECT_FALSE(roomchat::HasContent("   "));
    EXPECT_FALSE(roomchat::HasContent(""));
    EXPECT_TRUE(roomchat::HasContent(" a "));
}

TEST(FacePicker, HeightAndCells) {
    struct Case {
        int faces, height;
    };
    const Case cases[] = {{12, 54}, {0, 27}, {7, 27}, {8, 54}, {16, 81}};
    for (const Case& c : cases)
        EXPECT_EQ(roomchat::FacePickerHeight(c.faces), c.height) << c.faces;
    EXPECT_EQ(roomchat::FaceCellOrigin(0), std::make_pair(3, 3));
    EXPECT_EQ(roomchat::FaceCellOrigin(7), std::make_pair(192, 3));
    EXPECT_EQ(roomchat::FaceCellOrigin(8), std::make_pair(3, 30));
}

} // namespace
