/*
 * Checks CString and CStringArray by comparing results with literal expectations; the tests build
 * their own objects, so no state passes from one to the next. The string tests run from
 * construction through searching, cutting and editing to formatting and direct buffer access, and
 * the array tests cover adding, removing and range errors. Constants holding two-byte characters
 * with an ASCII-looking second byte are fed to the searching, trimming, case and replacing calls,
 * which must treat such a pair as one character.
 */
#include "StringArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Two-byte characters of code page 936 whose second byte is an ASCII
// character: 0x81 0x5C ends in '\\', 0x81 0x61 in 'a', 0xB0 0x41 in 'A'.
const char kBackslashTrail[] = "\x81\x5C";
const char kLowerATrail[] = "\x81\x61";
const char kUpperATrail[] = "\xB0\x41";

TEST(CString, ConstructsFromNullAndLengths) {
    EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    // A negative length gives an empty string; it is not read as "up to the terminator".
    EXPECT_STREQ(CString("abc", -1), "");
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(CString("abc").GetLength(), 3);
}

TEST(CString, ConcatenatesAndCompares) {
    CString s("ab");
    s += "cd";
    s += 'e';
    s += CString("f");
    EXPECT_STREQ(s, "abcdef");
    // Joining with + must leave s as it was: the next line still expects "abcdef" behind the "z".
    EXPECT_EQ(s + "g", CString("abcdefg"));
    EXPECT_EQ("z" + s, CString("zabcdef"));
    EXPECT_TRUE(s == "abcdef");
    EXPECT_TRUE(s != "abcde");
    // The results are pinned to exactly -1 and 1, so a Compare that returned some other negative
    // or positive number would fail here.
    EXPECT_EQ(CString("a").Compare("b"), -1);
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
    EXPECT_NE(CString(kLowerATrail).CompareNoCase(kUpperATrail), 0);
}

struct FindCase {
    const char* text;
    const char* sub;
    int start;
    int expected;
};

TEST(CString, FindsOnCharacterBoundariesOnly) {
    // The bytes are 'x', 0x81, 0x5C, 0x5C. Offset 2 is the second half of a character, so the
    // first backslash that counts is at offset 3.
    const std::string backslashChar = std::string("x") + kBackslashTrail + "\\";
    // Offsets are zero-based and count bytes. The start itself is searched, so "l" from 3 is found
    // at 3; an empty sub is found at the start; a start past the end gives -1.
    const FindCase cases[] = {
        {"hello", "l", 0, 2},
        {"hello", "l", 3, 3},
        {"hello", "lo", 0, 3},
        {"hello", "z", 0, -1},
        {"hello", "", 2, 2},
        {"hello", "o", 9, -1},
        {"", "a", 0, -1},
        // The second byte of 0x81 0x5C is not a backslash of its own.
        {backslashChar.c_str(), "\\", 0, 3},
        {kLowerATrail, "a", 0, -1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected)
            << "'" << c.text << "' find '" << c.sub << "' from " << c.start;
    }
    EXPECT_EQ(CString("a,b,c").Find(','), 1);
    EXPECT_EQ(CString("a,b,c").ReverseFind(','), 3);
    // Searching backwards meets the 0x5C first, yet it belongs to the pair before it, so there is
    // no match.
    EXPECT_EQ(CString(std::string(kBackslashTrail)).ReverseFind('\\'), -1);
    EXPECT_EQ(CString("abc;d").FindOneOf(";,"), 3);
}

TEST(CString, CutsLeftRightMid) {
    CString s("abcdef");
    EXPECT_STREQ(s.Left(2), "ab");
    // Counts are clamped: too large gives the whole string, negative gives an empty one.
    EXPECT_STREQ(s.Left(99), "abcdef");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(99), "abcdef");
    EXPECT_STREQ(s.Mid(4), "ef");
    EXPECT_STREQ(s.Mid(1, 2), "bc");
    EXPECT_STREQ(s.Mid(9), "");
    // From index 5 one character is left, so the count of 9 is cut to 1.
    EXPECT_STREQ(s.Mid(5, 9), "f");
}

TEST(CString, TrimsWhiteSpaceAndChosenCharacters) {
    CString s(" \t\r\n\v\f a b \t\r\n\v\f ");
    EXPECT_STREQ(s.Trim(), "a b");
    CString t("xxhixx");
    // TrimLeft changes t itself: the TrimRight below starts from "hixx" and so ends at "hi".
    EXPECT_STREQ(t.TrimLeft("x"), "hixx");
    EXPECT_STREQ(t.TrimRight("x"), "hi");
    // A trailing two-byte character ending in '\\' is not trimmed as '\\'.
    CString u(std::string("a") + kBackslashTrail);
    EXPECT_EQ(u.TrimRight("\\").Str(), std::string("a") + kBackslashTrail);
}

TEST(CString, ChangesCaseOfSingleByteLettersOnly) {
    // The last byte here is 0x61. Upper-casing byte by byte would turn it into 0x41 and so make a
    // different character.
    CString s(std::string("abC") + kLowerATrail);
    s.MakeUpper();
    EXPECT_EQ(s.Str(), std::string("ABC") + kLowerATrail);
    CString t(std::string("XyZ") + kUpperATrail);
    t.MakeLower();
    EXPECT_EQ(t.Str(), std::string("xyz") + kUpperATrail);
}

TEST(CString, ReplacesRemovesInsertsDeletes) {
    CString s("a-b-c");
    // Replace returns the number of replacements, not the new length: two here, while the string
    // grows from 5 to 7 characters.
    EXPECT_EQ(s.Replace("-", "+="), 2);
    EXPECT_STREQ(s, "a+=b+=c");
    EXPECT_EQ(s.Replace('+', '*'), 2);
    EXPECT_STREQ(s, "a*=b*=c");
    EXPECT_EQ(s.Remove('='), 2);
    EXPECT_STREQ(s, "a*b*c");
    // Insert and Delete return the new length: 5 + 2 = 7 here, then 7 - 2 = 5 after the Delete.
    EXPECT_EQ(s.Insert(1, "XY"), 7);
    EXPECT_STREQ(s, "aXY*b*c");
    EXPECT_EQ(s.Delete(1, 2), 5);
    EXPECT_STREQ(s, "a*b*c");
    // An empty search text counts as found nowhere, so the string stays unchanged.
    EXPECT_EQ(s.Replace("", "x"), 0);
    CString g(std::string(kBackslashTrail) + "\\");
    EXPECT_EQ(g.Replace("\\", "/"), 1);
    EXPECT_EQ(g.Str(), std::string(kBackslashTrail) + "/");
}

TEST(CString, Formats) {
    CString s;
    s.Format("(%d)", 30);
    EXPECT_STREQ(s, "(30)");
    s.AppendFormat(" %s %05.1f", "x", 2.5);
    EXPECT_STREQ(s, "(30) x 002.5");
    // With the exclamation mark the result is 5001 characters, which a formatter with a small
    // fixed buffer would cut short.
    std::string longText(5000, 'q');
    s.Format("%s!", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
}

TEST(CString, LendsItsBuffer) {
    CString s;
    // The buffer must hold 16 characters and a terminator, which is why the next line may pass 17
    // as the size.
    char* p = s.GetBuffer(16);
    std::snprintf(p, 17, "%s", "written");
    // Without an argument the length is taken from the terminator that was written: 7 for
    // "written".
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "written");
    EXPECT_EQ(s.GetLength(), 7);
    // Shortening to 3 keeps the leading "wri", so changing the first byte is enough to get "Wri".
    p = s.GetBufferSetLength(3);
    p[0] = 'W';
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "Wri");
}

TEST(CStringArray, AddsInsertsRemoves) {
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add("one"), 0);
    EXPECT_EQ(a.Add("three"), 1);
    a.InsertAt(1, "two");
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_STREQ(a[1], "two");
    EXPECT_EQ(a.GetUpperBound(), 2);
    a.RemoveAt(0);
    EXPECT_STREQ(a.GetAt(0), "two");
    CStringArray b;
    b.Add("x");
    // Append returns the index of the first element it added. The array held "two" and "three", so
    // "x" lands at 2.
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_STREQ(a[2], "x");
    a.SetAt(2, "y");
    EXPECT_STREQ(a[2], "y");
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CStringArray, RefusesIndexesOutOfRange) {
    CStringArray a;
    a.Add("only");
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    // The index is valid but the count runs past the single element; the range as a whole is
    // checked.
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
    EXPECT_THROW(a.InsertAt(3, "x"), std::out_of_range);
}

} // namespace
