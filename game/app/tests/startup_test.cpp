// The client's command line and the crash dump's name.
// WinSock 2 before windows.h, which the crash header brings.
#include <winsock2.h>

#include "CommandLine.h"
#include "CrashDump.h"
#include "GameContext.h"

#include <gtest/gtest.h>

// Blanks at either end and runs of blanks between fields count as one separator. The second field
// fills both the player id and the displayed name.
TEST(CommandLine, ElevenTokensWithExtraBlanks) {
    CGameContext context(".");
    ASSERT_TRUE(ReadCommandLine("  10.0.0.5 player7 8000  room3 ticket 1 0 0 1 12 2 ", context));
    EXPECT_EQ(context.m_host, "10.0.0.5");
    EXPECT_EQ(context.m_playerId, "player7");
    EXPECT_EQ(context.m_displayName, "player7");
    EXPECT_EQ(context.m_port, 8000);
    EXPECT_EQ(context.m_roomId, "room3");
    EXPECT_EQ(context.m_validation, "ticket");
    EXPECT_EQ(context.m_vip, 1);
    EXPECT_EQ(context.m_alternateHost, "0");
    EXPECT_EQ(context.m_alternatePort, 0);
    EXPECT_EQ(context.m_match, 1);
    EXPECT_EQ(context.m_desk, "12");
    EXPECT_EQ(context.m_seat, "2");
}

TEST(CommandLine, VipAndMatchFlags) {
    struct Case {
        const char* vip;
        const char* match;
        int vipFlag, matchFlag;
    };
    // A flag is set by text other than "0", not by its numeric value: "yes" gives 1, and "2" gives
    // 1 rather than 2.
    const Case cases[] = {{"0", "0", 0, 0}, {"1", "0", 1, 0}, {"0", "1", 0, 1}, {"yes", "2", 1, 1}};
    for (const Case& c : cases) {
        CGameContext context(".");
        // The flags are the sixth and ninth of the eleven fields. Distinct values around them,
        // "alt" and 9, show a field read from the wrong place.
        const std::string line = std::string("h p 1 r v ") + c.vip + " alt 9 " + c.match + " d s";
        ASSERT_TRUE(ReadCommandLine(line.c_str(), context)) << line;
        EXPECT_EQ(context.m_vip, c.vipFlag) << line;
        EXPECT_EQ(context.m_match, c.matchFlag) << line;
        EXPECT_EQ(context.m_alternateHost, "alt");
        EXPECT_EQ(context.m_alternatePort, 9);
    }
}

TEST(CommandLine, AnyOtherCountIsRefusedAndStoresNothing) {
    // No fields, ten, twelve, and blanks alone: one field too few or too many is refused like an
    // empty line.
    for (const char* line : {"", "a b c d e f g h i j", "a b c d e f g h i j k l", "   "}) {
        CGameContext context(".");
        EXPECT_FALSE(ReadCommandLine(line, context)) << line;
        EXPECT_EQ(context.m_host, "");
        EXPECT_EQ(context.m_playerId, "");
    }
}

TEST(CrashDump, NameFromTheProgramPathAndTheUtcTime) {
    SYSTEMTIME utc{};
    utc.wYear = 2008;
    utc.wMonth = 11;
    utc.wDay = 14;
    utc.wHour = 6;
    utc.wMinute = 55;
    utc.wSecond = 48;
    // Month, day and time parts are written without leading zeros, so hour 6 stays "6".
    EXPECT_EQ(CrashDumpName("D:\\games\\qtz.exe", utc), "D:\\games\\qtz.2008_11_14_6_55_48.dmp");
    // The dot in the folder "a.b" must not be taken for the start of the extension.
    EXPECT_EQ(CrashDumpName("C:\\a.b\\qtz.exe", utc), "C:\\a.b\\qtz.2008_11_14_6_55_48.dmp");
    utc.wMonth = 1;
    utc.wHour = 0;
    // Only the last extension goes: "game.bin.exe" keeps "game.bin".
    EXPECT_EQ(CrashDumpName("C:\\x\\game.bin.exe", utc), "C:\\x\\game.bin.2008_1_14_0_55_48.dmp");
}

namespace {

struct BoxSearch {
    DWORD pid;
    std::vector<std::pair<HWND, std::string>> found;
};

BOOL CALLBACK CollectBox(HWND h, LPARAM p) {
    auto* f = reinterpret_cast<BoxSearch*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    char cls[32] = "";
    ::GetClassNameA(h, cls, sizeof(cls));
    // "#32770" is the window class of system dialogs, message boxes among them.
    if (owner == f->pid && std::string(cls) == "#32770" && ::IsWindowVisible(h)) {
        // 0xFFFF is the id of a message box's text control; text stays empty if the dialog has
        // none.
        char text[512] = "";
        ::GetDlgItemTextA(h, 0xFFFF, text, sizeof(text));
        f->found.emplace_back(h, text);
    }
    // TRUE keeps the enumeration going, so several boxes open at once are all collected.
    return TRUE;
}

// The system message boxes of process pid: (window, its text).
std::vector<std::pair<HWND, std::string>> Boxes(DWORD pid) {
    // EnumWindows returns only after its last callback, so a local can carry the results.
    BoxSearch search{pid, {}};
    ::EnumWindows(&CollectBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

// A structured exception raised in a window's message handler reaches the
// filter, which names and writes the dump beside the program.
TEST(CrashDump, AnExceptionInAHandlerWritesTheDump) {
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder = self;
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    const std::string probe = folder + "crash_probe.exe";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // The quotes keep a folder name with blanks from splitting the program path.
    std::string line = "\"" + probe + "\"";
    ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 folder.c_str(), &si, &pi));
    std::vector<std::string> texts;
    const DWORD start = ::GetTickCount();
    // A box holds the probe until it is answered, so each 50 ms wait that times out is followed by
    // a look for boxes. The unsigned tick difference stays right when the counter wraps.
    while (::WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT &&
           ::GetTickCount() - start < 60000) {
        for (const auto& box : Boxes(pi.dwProcessId)) {
            // The text is kept before OK is posted; the pause afterwards lets the box close, so
            // that the next look does not record it again.
            texts.push_back(box.second);
            ::PostMessageA(box.first, WM_COMMAND, IDOK, 0);
            ::Sleep(300);
        }
    }
    // The loop ends on exit or on timeout, and this zero wait tells which. Cleanup comes before
    // the assertions, since a failed ASSERT leaves the test at once.
    const bool ended = ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!ended) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ASSERT_TRUE(ended);
    ASSERT_GE(texts.size(), 2u);
    // First the dump's name: the program path up to its last dot, then the time.
    const std::string dump = texts[0];
    // Dropping three characters removes "exe" but keeps the dot, so the dump must begin with the
    // full path up to "crash_probe.".
    EXPECT_EQ(dump.compare(0, probe.size() - 3, probe.substr(0, probe.size() - 3)), 0) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 4), ".dmp");
    WIN32_FILE_ATTRIBUTE_DATA info{};
    EXPECT_TRUE(::GetFileAttributesExA(dump.c_str(), GetFileExInfoStandard, &info)) << dump;
    EXPECT_GT(info.nFileSizeLow, 0u);
    ::DeleteFileA(dump.c_str());
    EXPECT_EQ(texts.back(), "crash_probe.exe出现意外即将关闭，对此造成的不便我们深感抱歉！");
}
