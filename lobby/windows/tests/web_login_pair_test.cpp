// Which web-login pairs the lobby takes.
#include "WebLoginPair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 32 digits using both letter cases, so a refusal in the name tests comes from the name alone.
const std::string kCredential = "0123456789abcdefABCDEF0123456789";

TEST(WebLoginPair, NamesOfPrintableAsciiWithoutBlanksOrQuotes) {
    struct Case {
        // A std::string, so that a row can hold a NUL: built with length 6, the last name keeps
        // all six bytes, where the bare literal would end at "ali".
        std::string name;
        bool taken;
    } cases[] = {
        {"alice", true},
        {"Alice_01.x-y@z", true},
        {"", false},
        {"ali ce", false},
        {"alice ", false},
        {"ali\tce", false},
        {"ali\"ce", false},
        {"ali'ce", false},
        {"ali\x7f", false},
        {"\xd5\xc5\xc8\xfd", false}, // a GBK name
        {std::string("ali\0ce", 6), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebLoginPair(c.name, kCredential), c.taken) << c.name;
}

// The lengths 31 and 33 enclose the one accepted length. The last three rows are 32 characters
// long, so only their g, blank, or quote and bracket can refuse them.
TEST(WebLoginPair, CredentialsOfExactly32HexadecimalDigits) {
    struct Case {
        std::string credential;
        bool taken;
    } cases[] = {
        {kCredential, true},
        {std::string(32, 'F'), true},
        {std::string(31, 'a'), false},
        {std::string(33, 'a'), false},
        {"", false},
        {"0123456789abcdefABCDEF012345678g", false},
        {"0123456789abcdef ABCDEF012345678", false},
        {"0123456789abcdefABCDEF01234567')", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebLoginPair("alice", c.credential), c.taken) << c.credential;
}

// Trimming takes trailing blanks only, not tabs or leading blanks, and shows even when the pair is
// refused: "ali ce " comes back as "ali ce".
TEST(WebLoginPair, CommandLineNamesLoseTheirTrailingBlanksFirst) {
    struct Case {
        std::string name;
        bool taken;
        std::string kept;
    } cases[] = {
        {"alice ", true, "alice"},   {"Alice   ", true, "Alice"},  {"alice", true, "alice"},
        {" alice", false, " alice"}, {"ali ce ", false, "ali ce"}, {"alice\t", false, "alice\t"},
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        // A copy, because the call trims its argument in place.
        std::string name = c.name;
        EXPECT_EQ(TakeWebLoginPair(name, kCredential), c.taken) << c.name;
        EXPECT_EQ(name, c.kept) << c.name;
    }
}

} // namespace
