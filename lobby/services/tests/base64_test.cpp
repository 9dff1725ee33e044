/*
 * Checks Base64Decode against fixed inputs and expected bytes, one table row per rule: padding,
 * line breaks, foreign characters and leftover characters without pads. The parameterized test
 * always passes the whole text, so a separate test covers shorter, zero and negative lengths and a
 * null pointer.
 */
#include "LobbyProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Base64Case {
    const char* name;
    std::string text;
    std::string expected;
};

class Base64Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, Decodes) {
    const Base64Case& c = GetParam();
    EXPECT_EQ(Base64Decode(c.text.data(), static_cast<int>(c.text.size())), c.expected);
}

// In "S*Vs" the values are 18, 0, 21 and 44, which pack into 48 05 6C. Expected bytes containing
// \x00 need an explicit size, since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Rules, Base64Test,
    ::testing::Values(
        Base64Case{"Empty", "", ""}, Base64Case{"WholeGroups", "SGVsbG8sIHdvcmxk", "Hello, world"},
        Base64Case{"OnePad", "SGVsbG8=", "Hello"}, Base64Case{"TwoPads", "SGVsbA==", "Hell"},
        Base64Case{"AllByteValues", "AP8Q+/7/", std::string("\x00\xFF\x10\xFB\xFE\xFF", 6)},
        Base64Case{"LineBreakInsideAGroup", "SGVs\r\nbG8s\nIHdv\rcmxk", "Hello, world"},
        Base64Case{"LineBreakMidGroup", "SG\r\nVsbG8=", "Hello"},
        Base64Case{"ForeignCharacterCountsAsA", "S*Vs", std::string("\x48\x05\x6C", 3)},
        Base64Case{"EndsAtFirstPad", "SGVsbG8=SGVsbG8=", "Hello"},
        Base64Case{"PadAtThirdGivesOneByte", "QQ==QUJD", "A"},
        Base64Case{"UnpaddedTwoLeftOver", "SGVsbG8sIHdvcmxkIQ", "Hello, world!"},
        Base64Case{"UnpaddedThreeLeftOver", "SGVsbG8sIHdvcmxkISE", "Hello, world!!"},
        Base64Case{"SingleLeftOverGivesNothing", "SGVsbG8sIHdvcmxkI", "Hello, world"},
        Base64Case{"GbkText", "t7+85NLRwvo=", "\xB7\xBF\xBC\xE4\xD2\xD1\xC2\xFA"}),
    [](const ::testing::TestParamInfo<Base64Case>& info) { return info.param.name; });

TEST(Base64Length, LooksAtNoMoreThanLengthCharacters) {
    const char text[] = "SGVsbG8sIHdvcmxk";
    // Eight characters are two groups of three bytes each, hence six bytes although the array
    // holds more.
    EXPECT_EQ(Base64Decode(text, 8), "Hello,");
    EXPECT_EQ(Base64Decode(text, 0), "");
    EXPECT_EQ(Base64Decode(text, -3), "");
    EXPECT_EQ(Base64Decode(nullptr, 4), "");
}

} // namespace
