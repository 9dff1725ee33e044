// The hyperlinks' shared pieces: error texts, the browser command, web
// addresses, and the hand cursor.
#include "HyperLinkSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HyperLinkSupport, ErrorTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // The codes are plain numbers, so the table also checks which constant has which value: 2 is
    // SE_ERR_FNF, 11 ERROR_BAD_FORMAT, 26 SE_ERR_SHARE, 30 SE_ERR_DDEBUSY and 32
    // SE_ERR_DLLNOTFOUND. 4 and -7 match no case and reach the default text, sign included.
    const Case cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
             "being processed."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hyperlink::ErrorText(c.code), c.text) << c.code;
}

TEST(HyperLinkSupport, BrowserCommandIsCutWhereTheAddressGoes) {
    struct Case {
        const char* command;
        const char* cut;
    };
    // The second command holds both forms: the cut falls at the quoted one although the bare %1
    // comes first. Blanks before the cut are kept.
    const Case cases[] = {
        {"\"C:\\Program Files\\browser.exe\" -nohome \"%1\"",
         "\"C:\\Program Files\\browser.exe\" -nohome "},
        {"C:\\browser.exe %1 -x \"%1\"", "C:\\browser.exe %1 -x "},
        {"C:\\browser.exe -url %1", "C:\\browser.exe -url "},
        {"C:\\browser.exe", "C:\\browser.exe"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hyperlink::CutBrowserCommand(c.command), c.cut) << c.command;
}

TEST(HyperLinkSupport, TheHandCursorIsACopyOrNothing) {
    // Wine's winhlp32.exe carries no cursors: then there is none.
    HCURSOR hand = hyperlink::LoadHandCursor();
    if (hand) {
        // The library is already unloaded here, so this also shows that the copy outlived it.
        EXPECT_TRUE(::DestroyCursor(hand));
    }
    char folder[MAX_PATH] = {};
    ::GetWindowsDirectoryA(folder, MAX_PATH);
    HMODULE help = ::LoadLibraryExA((std::string(folder) + "\\winhlp32.exe").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE);
    // Works out the expected result separately, by looking for a cursor group numbered 106, so the
    // test holds whether the installed file has that cursor or not.
    const bool hasCursor = help && ::FindResourceA(help, MAKEINTRESOURCEA(106), RT_GROUP_CURSOR);
    if (help) ::FreeLibrary(help);
    EXPECT_EQ(hand != nullptr, hasCursor);
}

} // namespace
