// The main window's handling of lobby messages in this process under Xvfb:
// a box request that cannot be posted is freed; the store lock (which the
// connection's thread takes) is free while a handler's box is up and while a
// notice waits for the card-game client; a tick inside a handler's box
// dispatches nothing further.
// clang-format off
#include <winsock2.h>
#include "MyVeskGameDlg.h"
// clang-format on

#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MessageBoxRequest.h"
#include "MyVeskGameApp.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

const char kTableTitle[] = "Vesk斗地主";

// The lobby's boxes on this thread: visible dialogs with that caption.
std::vector<HWND> Boxes(const char* caption) {
    std::vector<HWND> boxes;
    for (HWND h : wintest::ThreadWindows(::GetCurrentThreadId())) {
        char title[64] = "";
        ::GetWindowTextA(h, title, sizeof(title));
        if (std::string(title) == caption) boxes.push_back(h);
    }
    return boxes;
}

// Calls watch every 100 ms from this thread's message loop, also from a
// modal loop that a handler runs, until it answers true.
class BoxWatch {
public:
    explicit BoxWatch(std::function<bool()> watch) {
        s_watch = std::move(watch);
        s_done = false;
        m_timer = ::SetTimer(nullptr, 0, 100, &Tick);
    }
    ~BoxWatch() { ::KillTimer(nullptr, m_timer); }
    static bool Done() { return s_done; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!s_done && s_watch()) s_done = true;
    }
    static std::function<bool()> s_watch;
    static bool s_done;
    UINT_PTR m_timer = 0;
};
std::function<bool()> BoxWatch::s_watch;
bool BoxWatch::s_done = false;

TEST(MainWindowMends, ABoxRequestThatCannotBePostedIsFreed) {
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    ASSERT_NE(app, nullptr);
    CMyVeskGameDlg main;
    // A main window that has gone: its handle names no window any more.
    HWND gone =
        ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(gone);
    ::DestroyWindow(gone);
    main.m_hWnd = gone;
    app->m_mainDlg = &main;
    const int before = MessageBoxRequest::Live();
    EXPECT_EQ(-1, app->PostMessageBox("连接服务器成功", "提示", 0, 1, 5, 0));
    EXPECT_EQ(before, MessageBoxRequest::Live());
    app->m_mainDlg = nullptr;
    main.m_hWnd = nullptr;
}

TEST(MainWindowMends, TheStoreLockIsFreeWhileAHandlersBoxIsUp) {
    struct Case {
        const char* name;
        std::function<CMessage*()> make;
        const char* caption;
    } cases[] = {{"ValidateFailed",
                  [] {
                      auto* m = new CValidateFailMsg;
                      m->reason = "验证失败";
                      return m;
                  },
                  "提示"},
                 {"MoneyIsNotEnough",
                  [] {
                      auto* m = new CMoneyIsNotEnoughMsg;
                      m->text = "余额不足";
                      m->address = "http://127.0.0.1/pay";
                      return m;
                  },
                  "提示信息"}};
    CLobbyData* store = CLobbyData::Instance();
    for (const Case& c : cases) {
        CMyVeskGameDlg main;
        bool free = false;
        HANDLE taken = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // The connection's thread, as it would take the lock to queue a message.
        std::thread connection;
        BoxWatch watch([&] {
            const std::vector<HWND> boxes = Boxes(c.caption);
            if (boxes.empty()) return false;
            connection = std::thread([&] {
                store->m_lock.Lock();
                ::SetEvent(taken);
                store->m_lock.Unlock();
            });
            free = ::WaitForSingleObject(taken, 2000) == WAIT_OBJECT_0;
            ::PostMessageA(boxes[0], WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        main.DispatchLobbyMessage(c.make());
        if (connection.joinable()) connection.join();
        ::CloseHandle(taken);
        EXPECT_TRUE(BoxWatch::Done()) << c.name;
        EXPECT_TRUE(free) << c.name;
    }
}

// The card-game table's window on a thread of its own; while it takes a
// notice record it measures how long the store lock takes to get.
class TableWindow {
public:
    TableWindow() {
        m_thread = std::thread([this] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "LobbyMendsTable";
            ::RegisterClassA(&wc);
            m_window = ::CreateWindowExA(0, wc.lpszClassName, kTableTitle, WS_POPUP, 0, 0, 10, 10,
                                         nullptr, nullptr, wc.hInstance, nullptr);
            m_threadId = ::GetCurrentThreadId();
            ::SetEvent(m_ready);
            MSG msg;
            while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageA(&msg);
            ::DestroyWindow(m_window);
        });
        ::WaitForSingleObject(m_ready, 10000);
    }
    ~TableWindow() {
        ::PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
        ::CloseHandle(m_ready);
    }
    static std::atomic<int> s_records;
    static std::atomic<DWORD> s_lockWait;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_COPYDATA) return ::DefWindowProcA(window, message, wParam, lParam);
        const DWORD start = ::GetTickCount();
        CLobbyData::Instance()->m_lock.Lock();
        s_lockWait = ::GetTickCount() - start;
        CLobbyData::Instance()->m_lock.Unlock();
        ++s_records;
        return TRUE;
    }
    HANDLE m_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    std::thread m_thread;
};
std::atomic<int> TableWindow::s_records{0};
std::atomic<DWORD> TableWindow::s_lockWait{0};

TEST(MainWindowMends, TheStoreLockIsFreeWhileANoticeWaitsForTheClient) {
    TableWindow table;
    CMyVeskGameDlg main;
    auto* notice = new CNoticeMsg;
    notice->body = "比赛开始";
    notice->style = 7;
    notice->extra = "0|30";
    const int before = TableWindow::s_records;
    main.DispatchLobbyMessage(notice);
    EXPECT_EQ(before + 1, TableWindow::s_records.load());
    EXPECT_LT(TableWindow::s_lockWait.load(), 1000u);
}

TEST(MainWindowMends, ATickInsideAHandlersBoxDispatchesNothing) {
    CLobbyData* store = CLobbyData::Instance();
    ASSERT_EQ(1, store->CreateNetEngine());
    for (const char* reason : {"第一次踢出", "第二次踢出"}) {
        auto* kick = new CPlayerKickMsg;
        kick->reason = reason;
        kick->close = "False";
        kick->recontect = "False";
        store->PushMessage(kick);
    }
    CMyVeskGameDlg main;
    size_t most = 0;
    int shown = 0;
    HWND current = nullptr;
    DWORD since = 0;
    BoxWatch watch([&] {
        const std::vector<HWND> boxes = Boxes("提示");
        most = std::max(most, boxes.size());
        if (boxes.empty()) return false;
        if (boxes[0] != current) {
            current = boxes[0];
            since = ::GetTickCount();
            ++shown;
        } else if (::GetTickCount() - since > 800) {
            // The first box stood long enough for many 50 ms ticks.
            for (HWND box : boxes)
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            return shown == 2;
        }
        return false;
    });
    ASSERT_TRUE(main.Create(IDD_MAIN, nullptr));
    wintest::WaitFor([] { return BoxWatch::Done(); }, 20000, true);
    EXPECT_TRUE(BoxWatch::Done());
    EXPECT_EQ(1u, most);
    EXPECT_EQ(2, shown);
    main.DestroyWindow();
}

} // namespace

namespace {

// The tab strip's box request reaches the main window as a queued box with
// the buttons its style asks for.
TEST(LobbyApplication, QueuesTheTabStripsBoxes) {
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    ISkinTabHost* host = app;
    // A live lobby connection, so that the main window's ticks only pump.
    ASSERT_EQ(1, CLobbyData::Instance()->CreateNetEngine());
    CMyVeskGameDlg main;
    ASSERT_TRUE(main.Create(IDD_MAIN, nullptr));
    app->m_mainDlg = &main;
    struct Case {
        UINT style;
        bool cancelShown;
    } cases[] = {{MB_OK | MB_ICONINFORMATION, false}, {MB_OKCANCEL, true}};
    for (const Case& c : cases) {
        bool cancel = !c.cancelShown;
        BoxWatch watch([&] {
            const std::vector<HWND> boxes = Boxes("提示");
            if (boxes.empty()) return false;
            cancel = ::IsWindowVisible(::GetDlgItem(boxes[0], IDCANCEL)) != FALSE;
            ::PostMessageA(boxes[0], WM_COMMAND, IDOK, 0);
            return true;
        });
        EXPECT_EQ(0, host->PostMessageBox("请先退出游戏,再关闭大厅!", "提示", c.style));
        EXPECT_TRUE(wintest::WaitFor([] { return BoxWatch::Done(); }, 10000, true)) << c.style;
        EXPECT_EQ(c.cancelShown, cancel) << c.style;
    }
    app->m_serverLost = 1;
    EXPECT_EQ(1, host->IsServerLost());
    app->m_serverLost = 0;
    // The main web page opens with the window: its tab is the main tab.
    EXPECT_NE(-1, host->GetMainTabId());
    EXPECT_EQ(main.GetMainPageId(), host->GetMainTabId());
    app->m_mainDlg = nullptr;
    main.DestroyWindow();
}

} // namespace
