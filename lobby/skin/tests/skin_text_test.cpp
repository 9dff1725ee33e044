// Number lists of the skin file: colours, points and rectangles.
#include "SkinText.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const char* text;
    uint32_t expected;
};

TEST(SkinText, ColoursReadAsRedGreenBlue) {
    const uint32_t fallback = 0x123456;
    const ColourCase cases[] = {
        {"255 0 255", 0xFF00FF},  // magenta
        {"255,0,255", 0x0000FF},  // one token, read as 255: pure red
        {"255  0 255", 0x0000FF}, // the double blank is an empty token: 255, 0, 0
        {"300 0 0", 44},          // low 8 bits
        {"", fallback},           // empty: the key's default
        {"0 128", 0x008000},      // a missing number counts 0
        {"10\t20\n30", 0x1E140A}, // tabs and new lines end tokens too
        {"-1 0 0", 0xFF},         // a sign belongs to the number
        {"12abc 7 x", 0x070C},    // the digits up to the first other byte
        {"7\x81 8 9", 0x0907},    // a GBK pair's second byte never ends a token
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(skintext::ColourFromText(c.text, fallback), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(skintext::ColourFromText(nullptr, fallback), fallback);
}

struct IntCase {
    const char* text;
    int expected;
};

// An int key that is empty or not a number keeps the key's default.
TEST(SkinText, IntsReadTheirNumberOrTheDefault) {
    const int fallback = 30;
    const IntCase cases[] = {
        {"24", 24},
        {"0", 0},
        {"-3", -3},
        {"+7", 7},
        {"  12", 12},
        {"12abc", 12},
        {"9 10", 9},
        {"", fallback},
        {"abc", fallback},
        {"  ", fallback},
        {"-", fallback},
        {"x12", fallback},
        {"\xd6\xd0", fallback},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(skintext::IntFromText(c.text, fallback), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(skintext::IntFromText(nullptr, fallback), fallback);
}

TEST(SkinText, RectanglesAndPointsFillMissingNumbersWithZero) {
    int v[4] = {9, 9, 9, 9};
    EXPECT_EQ(skintext::ReadNumbers("120 90 300 112", v, 4), 4);
    EXPECT_EQ(v[0], 120);
    EXPECT_EQ(v[3], 112);
    EXPECT_EQ(skintext::ReadNumbers("5", v, 4), 1);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 0);
    EXPECT_EQ(skintext::ReadNumbers("", v, 2), 0);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
}

} // namespace
