// Which WM_COPYDATA blocks the table takes as the lobby's notices: only whole
// records of kind 0 from a window titled exactly "游戏大厅".
#include "LobbyNotice.h"
#include "MarquinDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A window that is never shown, of the system's own STATIC class so that none has to be
// registered. Only its title matters; it lasts as long as the object.
struct TitledWindow {
    HWND hwnd;
    explicit TitledWindow(const char* title) {
        hwnd = ::CreateWindowExA(0, "STATIC", title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    }
    ~TitledWindow() { ::DestroyWindow(hwnd); }
};

TEST(LobbyRecord, TakenOnlyWholeFromTheLobbysWindow) {
    // The second title starts with the lobby's whole title, so a comparison of the beginning alone
    // would wrongly take it.
    TitledWindow lobby("游戏大厅"), longer("游戏大厅 2"), other("Vesk斗地主");
    std::vector<unsigned char> block(LobbyNotice::kRecordSize, 0);
    std::memcpy(block.data(), "公告", std::strlen("公告"));
    // The targets are read from offset 512 and the text from offset 0; the zero fill ends both
    // strings.
    block[512] = '0';
    struct Case {
        HWND sender;
        ULONG_PTR kind;
        DWORD size;
        bool taken;
    };
    // After the first row each case spoils one thing: the sender, the kind or the size, down to a
    // record one byte short.
    const Case cases[] = {
        {lobby.hwnd, 0, 1032, true}, {longer.hwnd, 0, 1032, false}, {other.hwnd, 0, 1032, false},
        {nullptr, 0, 1032, false},   {lobby.hwnd, 1, 1032, false},  {lobby.hwnd, 0, 1031, false},
        {lobby.hwnd, 0, 272, false}, {lobby.hwnd, 0, 2048, false},
    };
    for (const Case& c : cases) {
        COPYDATASTRUCT data{c.kind, c.size, block.data()};
        LobbyNotice notice;
        EXPECT_EQ(CMarquinDlg::ReadNoticeFrom(c.sender, &data, &notice), c.taken)
            << c.kind << "/" << c.size;
        if (c.taken) {
            EXPECT_EQ(notice.text, "公告");
            EXPECT_EQ(notice.targets, "0");
        }
    }
    LobbyNotice notice;
    EXPECT_FALSE(CMarquinDlg::ReadNoticeFrom(lobby.hwnd, nullptr, &notice));
}

} // namespace
