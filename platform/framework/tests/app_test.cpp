// CWinApp: a program's start, message loop and exit code.
#include "Loomframe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application object that quits from a timer, and a window whose
// PreTranslateMessage sees what the loop takes off the queue.
class CQuitter : public CWnd {
public:
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_APP) seen.push_back(msg->message);
        return FALSE;
    }
};

void CALLBACK QuitSoon(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::PostQuitMessage(7);
}

class CTestApp : public CWinApp {
public:
    std::vector<std::string> log;
    CQuitter window;
    BOOL InitInstance() override {
        log.push_back(std::string("init ") + m_lpCmdLine);
        window.CreateEx(0, nullptr, "app", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
        m_pMainWnd = &window;
        window.PostMessage(WM_APP);
        ::SetTimer(nullptr, 0, 20, &QuitSoon);
        return TRUE;
    }
    int ExitInstance() override {
        log.push_back("exit");
        return CWinApp::ExitInstance();
    }
};

TEST(Application, RunsItsLoopUntilQuitAndExitsWithTheCode) {
    CTestApp app;
    EXPECT_EQ(app.WinMainEntry(::GetModuleHandleA(nullptr), "a b", SW_SHOW), 7);
    EXPECT_EQ(app.log, (std::vector<std::string>{"init a b", "exit"}));
    EXPECT_EQ(app.window.seen, std::vector<UINT>{WM_APP});
    // While it ran it was the program's application.
    EXPECT_EQ(AfxGetMainWnd(), &app.window);
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST(Application, AnApplicationThatDoesNotStartExitsWithoutItsLoop) {
    struct CNoStart : CWinApp {
        bool ran = false;
        BOOL InitInstance() override { return FALSE; }
        int Run() override {
            ran = true;
            return 1;
        }
    } app;
    EXPECT_EQ(app.WinMainEntry(::GetModuleHandleA(nullptr), "", SW_SHOW), 0);
    EXPECT_FALSE(app.ran);
}

} // namespace
