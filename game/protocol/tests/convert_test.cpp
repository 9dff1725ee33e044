/*
 * Checks the conversions between text and numbers. A parameter table feeds each text to both
 * integer conversions, the decimal reader is checked directly, and IntToString is checked alone
 * and then back through StringToInt. The reading rule shared by the cases is to skip leading
 * whitespace, stop at the first character that cannot continue the number, and give 0 when no
 * number starts the text.
 */
#include "GameConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct IntCase {
    const char* text;
    int expected;
};

class StringToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StringToIntTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(StringToInt(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
    // The long conversion follows the same rule.
    EXPECT_EQ(StringToLong(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// A value outside the int range reads as 0 rather than being clamped: 2147483647 is kept,
// 2147483648 is not, and the long conversion must agree. The minimum is written as -2147483647 - 1
// because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, StringToIntTest,
    ::testing::Values(IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"99999999999", 0},
                      IntCase{"-99999999999", 0}, IntCase{" 42", 42}, IntCase{"\t\n42", 42},
                      IntCase{"-7x", -7}, IntCase{"12abc", 12}, IntCase{"+5", 5}, IntCase{"-", 0},
                      IntCase{"x12", 0}, IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", 0},
                      IntCase{"007", 7}, IntCase{"3.9", 3}, IntCase{"1 2", 1}));

TEST(StringToDouble, ReadsDecimalNumbers) {
    EXPECT_DOUBLE_EQ(StringToDouble(""), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(StringToDouble(" -0.25xyz"), -0.25);
    EXPECT_DOUBLE_EQ(StringToDouble("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(StringToDouble("2.5E-1"), 0.25);
    EXPECT_DOUBLE_EQ(StringToDouble("1000"), 1000.0);
    // A comma is not a decimal point.
    EXPECT_DOUBLE_EQ(StringToDouble("3,5"), 3.0);
}

TEST(IntToString, WritesPlainDecimal) {
    EXPECT_EQ(IntToString(-15), "-15");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(1234567), "1234567"); // no grouping
    EXPECT_EQ(IntToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(IntToString(std::numeric_limits<int>::max()), "2147483647");
}

TEST(IntToString, RoundTripsThroughStringToInt) {
    for (int v : {-100000, -1, 0, 1, 17, 65535, 2000000000})
        EXPECT_EQ(StringToInt(IntToString(v)), v);
}

} // namespace
