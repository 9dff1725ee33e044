// The order of two cells of the sortable list, as a table: numbers (sign and
// decimals too) by value whichever comes first, anything else as text.
#include "SortCompare.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for the text order that the caller supplies, used when a cell is not a number.
int Text(const char* a, const char* b) {
    return std::strcmp(a, b);
}

TEST(SortCells, OrderTable) {
    struct Case {
        const char* first;
        const char* second;
        int expected;
    };
    // An empty cell counts as zero, so it equals "0" and beats "-3". "1e5" is not a number here:
    // as text '1' comes before '2', giving -1. The last pair is too long for 64 bits, and a double
    // would round both to the same value, yet the shorter must come first.
    const Case cases[] = {
        {"12", "9", 1},       {"9", "12", -1},
        {"10.00", "9.00", 1}, {"9.00", "10.00", -1},
        {"12.50", "-3", 1},   {"-3", "12.50", -1},
        {"-3", "-12", 1},     {"2.5", "2.50", 0},
        {"0.1", "0.09", 1},   {"", "5", -1},
        {"", "0", 0},         {"", "-3", 1},
        {"abc", "9", 1},      {"9", "abc", -1},
        {"abc", "abd", -1},   {"007", "7", 0},
        {"+4", "4", 0},       {"-0", "0", 0},
        {"1.", "1", 0},       {"-", "1", -1},
        {"1e5", "2", -1},     {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortcells::Compare(c.first, c.second, Text), c.expected)
            << "'" << c.first << "' vs '" << c.second << "'";
}

// A sort needs this symmetry to give a stable answer. Pairing each cell with itself also forces a
// result of 0 there.
TEST(SortCells, TheOrderIsTheSameBothWaysRound) {
    const char* cells[] = {"12.50", "-3", "10.00", "9.00", "", "abc", "张三", "0"};
    for (const char* a : cells)
        for (const char* b : cells)
            EXPECT_EQ(sortcells::Compare(a, b, Text), -sortcells::Compare(b, a, Text))
                << "'" << a << "' vs '" << b << "'";
}

// Digits may be missing on one side of the point but not on both; spaces and exponents disqualify
// a cell.
TEST(SortCells, WhatCountsAsANumber) {
    for (const char* yes : {"", "0", "12", "-3", "+4", "12.50", ".5", "1."})
        EXPECT_TRUE(sortcells::IsNumber(yes)) << yes;
    for (const char* no : {"-", ".", "a1", "1a", "1.2.3", " 1", "1e5", "一"})
        EXPECT_FALSE(sortcells::IsNumber(no)) << no;
}

} // namespace
