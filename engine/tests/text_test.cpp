// Number and text helpers that need no Windows API: tables of cases.
#include "Text.h"

#include <gtest/gtest.h>

#include <climits>

// Feeds tables of inputs to the number, UTF-8 and log path helpers and compares exact results; the
// tests share no state. The UTF-8 tests build on each other: DecodeUtf8 is checked one step at a
// time, Utf8ToWide over whole strings, and WideToUtf8 alone and then in a round trip. Malformed
// input is expected to give a defined value, such as 0 or an underscore, and not an exception.
TEST(Numbers, IntToStringAndFormatInt) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {42, "42"},
                 {-7, "-7"},
                 {1000000, "1000000"},
                 {INT_MAX, "2147483647"},
                 {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntToString(c.value), c.text);
        EXPECT_EQ(FormatInt(c.value), c.text);
    }
    EXPECT_EQ(FormatUnsigned(0u), "0");
    // Above INT_MAX, so formatting it as a signed number would give -1.
    EXPECT_EQ(FormatUnsigned(4294967295u), "4294967295");
}

TEST(Numbers, StringToInt) {
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "12abc" gives 12, but "- 3" gives 0 because a space follows the sign. A value out of range
    // gives 0 and is not clamped, as 2147483648 shows.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {" 42", 42},
        {"x", 0},
        {"12abc", 12},
        {"-17", -17},
        {"+5", 5},
        {"", 0},
        {"\t\n 8 9", 8},
        {"- 3", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Utf8, DecodeSteps) {
    // The count says how far to advance, for invalid input too. In E4 41 only the lead is used up,
    // so the A is decoded next. Sequences of four bytes and more are invalid but are passed over
    // as a whole.
    const struct {
        const char* bytes;
        bool valid;
        unsigned short unit;
        int count;
    } cases[] = {
        {"A", true, 0x41, 1},
        {"\xC3\xA9", true, 0xE9, 2},
        {"\xE4\xBD\xA0", true, 0x4F60, 3},
        {"\xEF\xBF\xBF", true, 0xFFFF, 3},
        {"\x80", false, 0, 1},     // stray continuation
        {"\xC3\x41", false, 0, 1}, // lead without continuation
        {"\xC0\x80", false, 0, 2}, // overlong
        {"\xC1\xBF", false, 0, 2}, // overlong
        {"\xE4\x41", false, 0, 1},
        {"\xE4\xB8", false, 0, 2},     // cut short by the end
        {"\xED\xA0\x80", false, 0, 3}, // surrogate
        {"\xE0\x9F\xBF", false, 0, 3}, // overlong
        {"\xF0\x9F\x98\x80\x41", false, 0, 4},
        {"\xF8\x88\x80\x80\x80\x80", false, 0, 5},
        {"\xFC\x84\x80\x80\x80\x80\x80", false, 0, 6},
        {"\xF0\x9F\x41", false, 0, 2}, // stops at the first byte without the top bit
        {"\xFE", false, 0, 1},
        {"\xFF", false, 0, 1},
    };
    for (const auto& c : cases) {
        const Utf8Step step = DecodeUtf8(c.bytes);
        EXPECT_EQ(step.valid, c.valid) << c.bytes;
        EXPECT_EQ(step.bytes, c.count) << c.bytes;
        // An invalid step promises no unit; the 0 in those rows only fills the column.
        if (c.valid) {
            EXPECT_EQ(step.unit, c.unit) << c.bytes;
        }
    }
}

TEST(Utf8, ToWide) {
    // Each invalid step becomes one underscore, however many bytes it covers: F0 9F 98 80 41 gives
    // "_A". The b after FF is written as an escape because a plain b would be read as another hex
    // digit.
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", L"\u4F60\u597D"},
        {"\xF0\x9F\x98\x80\x41", L"_A"},
        {"\xC0\x80", L"_"},
        {"\xE4\xB8", L"_"},
        {"\xC3x", L"_x"},
        {"\xE4\xB8x", L"_x"},
        {"\xED\xA0\x80z", L"_z"},
        {"a\xFF\x62", L"a_b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.bytes;
}

TEST(Utf8, FromWide) {
    // The rows sit on both sides of each change in length: 7F takes one byte and 80 two, 7FF two
    // and 800 three.
    const struct {
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"A", "A"},
        {L"\u007F", "\x7F"},
        {L"\u0080", "\xC2\x80"},
        {L"\u07FF", "\xDF\xBF"},
        {L"\u0800", "\xE0\xA0\x80"},
        {L"\u4F60", "\xE4\xBD\xA0"},
        {L"\uFFFF", "\xEF\xBF\xBF"},
        // A surrogate pair is written half by half.
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToUtf8(c.wide), c.bytes);
}

TEST(Utf8, EveryUnitOutsideTheSurrogatesRoundTrips) {
    for (unsigned u = 1; u <= 0xFFFF; ++u) {
        // Surrogates are written as three bytes each, but the decoder rejects those bytes, so they
        // cannot come back.
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const std::wstring wide(1, static_cast<wchar_t>(u));
        ASSERT_EQ(Utf8ToWide(WideToUtf8(wide)), wide) << u;
    }
}

TEST(LogPath, Sanitize) {
    // A colon stays only as the second character of a drive path. Repeated backslashes shrink to
    // one, except for the leading pair of a server path, and "." folders vanish. In "a\\..\\b" the
    // two dots and the backslash after them become "___"; that backslash is then gone, so a second
    // ".." directly behind it is no longer a folder name of its own and stays.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D:\\x\\a/b:c.log", "D:\\x\\a_b_c.log"},
        {"D:\\x\\TkClient.log", "D:\\x\\TkClient.log"},
        {"C:\\x\\<a>|?*\"\x01\x1f.log", "C:\\x\\_a_______.log"},
        {":x", "_x"},
        {"ab:", "ab_"},
        {"\\\\server\\share\\x.log", "\\\\server\\share\\x.log"},
        {"C:\\logs\\\\x.log", "C:\\logs\\x.log"},
        {"C:\\logs\\\\\\\\x.log", "C:\\logs\\x.log"},
        {"\\\\\\\\x", "\\\\x"},
        {"C:\\a\\.\\b.log", "C:\\a\\b.log"},
        {"C:\\a\\.\\.\\.\\b.log", "C:\\a\\b.log"},
        {"a\\..\\b", "a\\___b"},
        {"C:\\a\\..\\..\\b", "C:\\a\\___..\\b"},
        {"C:\\a\\x..\\b", "C:\\a\\x..\\b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeLogPath(c.in), c.out) << c.in;
}
