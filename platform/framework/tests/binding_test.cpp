// Binding at creation: the creation hook binds only the window its creation
// call makes, and PreSubclassWindow runs for created windows before their
// first message. Each test compares the order of what happened with a table.
#include "Loomframe.h"
#include "TestFolders.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

void Log(const std::string& line) {
    g_log.push_back(line);
}

// A framework window that logs its binding and its creation messages, and
// runs onCreate inside its WM_CREATE.
class CSequenceWnd : public CWnd {
public:
    explicit CSequenceWnd(std::string name) : m_name(std::move(name)) {}
    std::function<void()> m_onCreate;

protected:
    void PreSubclassWindow() override {
        Log(m_name + (m_hWnd ? " pre-subclass" : " pre-subclass without window"));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCCREATE) Log(m_name + " nccreate");
        if (message == WM_CREATE) {
            Log(m_name + " create");
            if (m_onCreate) m_onCreate();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_name;
};

// A hook of someone else's that makes a helper window as soon as the next
// window starts being made (before that window's own creation is seen by
// hooks installed earlier).
struct HelperMaker {
    static HelperMaker* s_active;
    std::function<HWND()> m_make;
    HHOOK m_hook = nullptr;
    HWND m_helper = nullptr;
    bool m_done = false;

    explicit HelperMaker(std::function<HWND()> make) : m_make(std::move(make)) {
        s_active = this;
        m_hook = ::SetWindowsHookExA(WH_CBT, Proc, nullptr, ::GetCurrentThreadId());
    }
    ~HelperMaker() {
        ::UnhookWindowsHookEx(m_hook);
        s_active = nullptr;
        if (m_helper) ::DestroyWindow(m_helper);
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        HelperMaker* self = s_active;
        if (self && code == HCBT_CREATEWND && !self->m_done) {
            self->m_done = true;
            self->m_helper = self->m_make();
            Log("helper made");
        }
        return ::CallNextHookEx(self ? self->m_hook : nullptr, code, wParam, lParam);
    }
};
HelperMaker* HelperMaker::s_active = nullptr;

struct HelperCase {
    const char* name;
    // Makes the helper; parent is the outer framework window.
    HWND (*make)(HWND parent);
};

const HelperCase kHelpers[] = {
    {"a window of another class",
     [](HWND) {
         return ::CreateWindowExA(0, "STATIC", "helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
     }},
    {"a framework-class window with another parent",
     [](HWND) {
         return ::CreateWindowExA(0, loom::FrameWindowClass(), "helper", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
     }},
    {"a framework-class sibling with another id",
     [](HWND parent) {
         return ::CreateWindowExA(0, loom::FrameWindowClass(), "helper", WS_CHILD, 0, 0, 10, 10,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(8)), nullptr,
                                  nullptr);
     }},
};

TEST(Binding, TheCreationHookBindsOnlyTheWindowItsCallMakes) {
    for (const HelperCase& helperCase : kHelpers) {
        SCOPED_TRACE(helperCase.name);
        g_log.clear();
        CSequenceWnd outer("outer"), inner("inner");
        HWND helper = nullptr;
        BOOL innerMade = FALSE;
        // While the outer window is being made (the framework's hook armed
        // for it), a hook installed later than the framework's makes a helper
        // window just before the inner window.
        outer.m_onCreate = [&] {
            HelperMaker maker([&] { return helperCase.make(outer.m_hWnd); });
            innerMade =
                inner.CreateEx(0, nullptr, "inner", WS_CHILD, RECT{0, 0, 40, 40}, &outer, 7);
            helper = maker.m_helper;
            maker.m_helper = nullptr;
        };
        ASSERT_TRUE(
            outer.CreateEx(0, nullptr, "outer", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
        const std::vector<std::string> expected = {
            "outer pre-subclass", "outer nccreate", "outer create", "helper made",
            "inner pre-subclass", "inner nccreate", "inner create",
        };
        EXPECT_EQ(g_log, expected);
        EXPECT_TRUE(innerMade);
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(helper), nullptr);
        EXPECT_NE(inner.m_hWnd, helper);
        EXPECT_EQ(::GetParent(inner.m_hWnd), outer.m_hWnd);
        EXPECT_EQ(::GetDlgCtrlID(inner.m_hWnd), 7);
        ::DestroyWindow(helper);
    }
}

// A button that makes itself owner-drawn when it is bound, however it came.
class CSelfStyledButton : public CButton {
public:
    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++m_draws; }

protected:
    void PreSubclassWindow() override {
        Log("button pre-subclass");
        SetButtonStyle(BS_OWNERDRAW, FALSE);
        CButton::PreSubclassWindow();
    }
};

TEST(Binding, CreatedControlsSetThemselvesUpBeforeTheirFirstMessage) {
    g_log.clear();
    CSequenceWnd parent("parent");
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 120, 80},
                                nullptr, 0));
    CSelfStyledButton button;
    ASSERT_TRUE(
        button.Create("b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{5, 5, 65, 30}, &parent, 3));
    const std::vector<std::string> expected = {"parent pre-subclass", "parent nccreate",
                                               "parent create", "button pre-subclass"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_GE(button.m_draws, 1);
}

} // namespace

// A window that another program has bound with its own copy of the framework
// is borrowed here like any other: its binding points into that program.
TEST(Binding, AnotherProgramsBoundWindowIsOnlyBorrowed) {
    const std::string title = "bound elsewhere " + std::to_string(::GetCurrentProcessId());
    std::string command =
        "\"" + testfolders::ProgramFolder() + "loomframe_bound_probe.exe\" \"" + title + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &si, &pi))
        << command;
    HWND other = nullptr;
    EXPECT_TRUE(wintest::WaitFor(
        [&] { return (other = ::FindWindowA(nullptr, title.c_str())) != nullptr; }, 30000));
    if (other) {
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(other));
        CWnd* borrowed = CWnd::FromHandle(other);
        EXPECT_NE(nullptr, borrowed);
        if (borrowed) {
            EXPECT_EQ(other, borrowed->GetSafeHwnd());
            char text[64] = "";
            ::GetWindowTextA(borrowed->GetSafeHwnd(), text, sizeof(text));
            EXPECT_EQ(title, text);
        }
        ::PostMessageA(other, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(pi.hProcess, other ? 30000 : 0) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the other program did not end";
        ::TerminateProcess(pi.hProcess, 1);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}
