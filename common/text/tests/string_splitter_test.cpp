#include "StringSplitter.h"
#include "TimeScale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Pieces(const CStringArray& array) {
    std::vector<std::string> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i].GetString());
    return out;
}

struct SplitCase {
    const char* separator;
    bool skipEmpty;
    const char* text;
    std::vector<std::string> expected;
};

const SplitCase kCases[] = {
    {",", true, "a,b", {"a", "b"}},
    {",", true, "a,b,", {"a", "b"}},
    {",", true, "a,,b", {"a", "b"}},
    {",", false, "a,,b", {"a", "", "b"}},
    {",", false, "a,b,", {"a", "b"}},
    {",", false, ",a", {"", "a"}},
    {",", true, "a", {"a"}},
    {" ", true, " one  two ", {"one", "two"}},
    {",", true, "", {}},
    {",", true, " \t\r\n\v\f ", {}},
    {"\n", true, "line1\n\nline2", {"line1", "line2"}},
    // Only the whole text is trimmed, never the pieces.
    {"\n", true, "  x \n y  ", {"x ", " y"}},
    {",", true, " a , b ", {"a ", " b"}},
    // An empty separator cuts nothing (it used to loop for ever).
    {"", true, "abc", {"abc"}},
    {"", true, "  a,b  ", {"a,b"}},
    {"", true, "", {}},
    {"", false, "x", {"x"}},
    // A Chinese character whose second byte equals the separator is whole.
    {"\\", true, "\x81\x5C\\b", {"\x81\x5C", "b"}},
    {"\\", true, "a\\\x81\x5C", {"a", "\x81\x5C"}},
    {"\\", true, "\xB6\xB7\\\xB5\xD8\\\xD6\xF7", {"\xB6\xB7", "\xB5\xD8", "\xD6\xF7"}},
    // A text that ends in a lone lead byte keeps its last piece.
    {"\n", true, "line1\nline2\xB0", {"line1", "line2\xB0"}},
    {",", true, "a,\x81", {"a", "\x81"}},
    {",", false, "\x81", {"\x81"}},
    // A longer separator cuts at its whole length.
    {"ab", true, "1ab2ab", {"1", "2"}},
    {"ab", true, "1ab2", {"1", "2"}},
};

TEST(StringSplitter, SplitsByTheTable) {
    for (const SplitCase& c : kCases) {
        StringSplitter splitter;
        splitter.SetSeparator(c.separator);
        splitter.SetSkipEmpty(c.skipEmpty);
        splitter.SetText(c.text);
        CStringArray pieces;
        splitter.Split(pieces);
        EXPECT_EQ(Pieces(pieces), c.expected) << "separator '" << c.separator << "' skip "
                                              << c.skipEmpty << " text '" << c.text << "'";
    }
}

TEST(StringSplitter, DefaultsAreCommaAndSkipEmpty) {
    StringSplitter splitter;
    EXPECT_STREQ(splitter.GetSeparator(), ",");
    EXPECT_STREQ(splitter.GetText(), "");
    splitter.SetText("a,,b");
    CStringArray pieces;
    splitter.Split(pieces);
    EXPECT_EQ(Pieces(pieces), (std::vector<std::string>{"a", "b"}));
}

TEST(StringSplitter, StoresTheTextTrimmedAtBothEnds) {
    StringSplitter splitter;
    splitter.SetText("\t\r\n a b \v\f ");
    EXPECT_STREQ(splitter.GetText(), "a b");
    splitter.SetSeparator("\n");
    EXPECT_STREQ(splitter.GetSeparator(), "\n");
}

TEST(StringSplitter, AppendsToTheArrayAndCanSplitAgain) {
    StringSplitter splitter;
    splitter.SetText("x,y");
    CStringArray pieces;
    pieces.Add("before");
    splitter.Split(pieces);
    splitter.Split(pieces);
    EXPECT_EQ(Pieces(pieces), (std::vector<std::string>{"before", "x", "y", "x", "y"}));
}

TEST(StringSplitter, SplitsAnElevenFieldCommandLine) {
    StringSplitter splitter;
    splitter.SetSeparator(" ");
    splitter.SetText("  10.0.0.5 1001 8000 12 abc 0 0 0 0 3  2 ");
    CStringArray pieces;
    splitter.Split(pieces);
    ASSERT_EQ(pieces.GetSize(), 11);
    EXPECT_STREQ(pieces[0], "10.0.0.5");
    EXPECT_STREQ(pieces[10], "2");
}

// A message box splits whatever text a server sends on the user-interface
// thread: the cost must grow with the text, not with its square.
TEST(StringSplitter, SplitsFourHundredKilobytesOfLinesQuickly) {
    std::string text;
    while (text.size() < 400 * 1024)
        text += "\xC4\xFA\xBA\xC3 line of a notice\n";
    StringSplitter splitter;
    splitter.SetSeparator("\n");
    splitter.SetText(text.c_str());
    CStringArray pieces;
    const auto start = std::chrono::steady_clock::now();
    splitter.Split(pieces);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(pieces.GetSize(), static_cast<int>(text.size() / 22));
    EXPECT_LT(spent, testtime::Bound(1500));
}

} // namespace
