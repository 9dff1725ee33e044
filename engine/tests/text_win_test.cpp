// Conversions through the ANSI code page (936 under our test prefix) and the
// system helpers.
#include "Text.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

namespace {
// 你好 in GBK and in UTF-8, spelled as bytes so that the compiler's execution
// character set plays no part.
const std::string kGbk = "\xC4\xE3\xBA\xC3";
const std::string kUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";
} // namespace

TEST(AnsiText, ConversionsThroughTheCodePage) {
    ASSERT_EQ(GetACP(), 936u) << "the tests expect the Chinese ANSI code page";
    EXPECT_EQ(AnsiToUtf8(kGbk), kUtf8);
    EXPECT_EQ(Utf8ToAnsi(kUtf8), kGbk);
    EXPECT_EQ(AnsiToWide(kGbk), std::wstring(L"\u4F60\u597D"));
    EXPECT_EQ(WideToAnsi(L"\u4F60\u597D"), kGbk);
    EXPECT_EQ(AnsiToUtf8("plain ascii"), "plain ascii");
    for (const char* empty : {""}) {
        EXPECT_EQ(AnsiToUtf8(empty), "");
        EXPECT_EQ(Utf8ToAnsi(empty), "");
        EXPECT_EQ(AnsiToWide(empty), L"");
    }
    EXPECT_EQ(WideToAnsi(L""), "");
    // Invalid UTF-8 becomes "_" on the way.
    EXPECT_EQ(Utf8ToAnsi("a\xC0\x80\x62"), "a_b");
}

TEST(SystemHelpers, ModuleFolderHoldsTheProgram) {
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(GetModuleFolder(), folder);
    EXPECT_GT(ProbeFileSize(folder + "engine_text_tests.exe"), 0);
    EXPECT_GT(ProbeFileSize(folder + "engine_text_test?.exe"), 0);
    EXPECT_EQ(ProbeFileSize(folder + "no such file.txt"), -1);
}

TEST(SystemHelpers, SystemErrorText) {
    const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(SystemErrorText(0x2000ABCD), "");
}
