// CWnd: message maps, binding at creation, subclassing and Default,
// reflection, ownership, temporary objects, PreTranslateMessage.
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const RECT kSomewhere = {50, 50, 250, 200};

// A window of the framework's own class that records what reaches it.
class CRecorder : public CWnd {
public:
    std::vector<std::string> log;
    int timers = 0;
    CPoint lastClick;

    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back(m_hWnd ? "create, bound" : "create, unbound");
        return CWnd::OnCreate(cs);
    }
    void OnTimer(UINT_PTR id) {
        ++timers;
        if (timers == 3) KillTimer(id);
    }
    void OnLButtonDown(UINT, CPoint point) { lastClick = point; }
    LRESULT OnNcHitTest(CPoint point) {
        CRect window;
        GetWindowRect(&window);
        if (point.y < window.top + 10) return HTCAPTION;
        return CWnd::OnNcHitTest(point);
    }
    LRESULT OnAsk(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
    void OnCommandRange(UINT id) { log.push_back("command " + std::to_string(id)); }
    void OnPlainClicked() { log.push_back("plain clicked"); }
    void OnNcDestroyed() {}

protected:
    void PostNcDestroy() override { log.push_back("post nc destroy"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CRecorder, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_APP + 1, &CRecorder::OnAsk)
    ON_COMMAND_RANGE(500, 510, &CRecorder::OnCommandRange)
    ON_BN_CLICKED(600, &CRecorder::OnPlainClicked)
END_MESSAGE_MAP()
// clang-format on

// A derived class overrides one entry of its base and keeps the others.
class CDerivedRecorder : public CRecorder {
public:
    LRESULT OnAskTwice(WPARAM wParam, LPARAM lParam) { return 2 * (wParam + lParam); }

protected:
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CDerivedRecorder, CRecorder)
    ON_MESSAGE(WM_APP + 1, &CDerivedRecorder::OnAskTwice)
END_MESSAGE_MAP()
// clang-format on

void Pump(int ms) {
    wintest::WaitFor([] { return false; }, ms, true);
}

TEST(Window, BindsBeforeTheFirstMessageAndDispatchesItsMap) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "recorder", WS_OVERLAPPEDWINDOW, kSomewhere, nullptr, 0));
    ASSERT_EQ(wnd.log.size(), 1u);
    EXPECT_EQ(wnd.log[0], "create, bound");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 2, 3), 5);
    // A message no entry names goes to the default procedure.
    char title[32] = {};
    ::GetWindowTextA(wnd.m_hWnd, title, sizeof(title));
    EXPECT_STREQ(title, "recorder");
    // Coordinates are signed.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7));
    EXPECT_EQ(wnd.lastClick, CPoint(-5, 7));
    // Non-client hit test: the handler answers the top band, Default the rest.
    CRect r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(r.left + 50, r.top + 2)), HTCAPTION);
    EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(r.left + 50, r.bottom + 50)), HTNOWHERE);
    // Commands by id range; notification codes must match.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(505, 0), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(511, 0), 0);
    ASSERT_EQ(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[1], "command 505");
}

TEST(Window, ADerivedMapOverridesOneEntryAndKeepsTheBase) {
    CDerivedRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "derived", WS_POPUP, kSomewhere, nullptr, 0));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 2, 3), 10);
    wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(9, 9));
    EXPECT_EQ(wnd.lastClick, CPoint(9, 9));
}

TEST(Window, TimersReachTheMap) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "timer", WS_POPUP, kSomewhere, nullptr, 0));
    wnd.SetTimer(7, 10);
    EXPECT_TRUE(wintest::WaitFor([&] { return wnd.timers >= 3; }, 5000, true));
    Pump(100);
    EXPECT_EQ(wnd.timers, 3);
}

TEST(Window, OwnedWindowGoesWithItsObjectAndTheObjectLearnsWhenItsWindowGoes) {
    HWND hwnd;
    {
        CRecorder wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "owned", WS_POPUP, kSomewhere, nullptr, 0));
        hwnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hwnd));

    CRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "destroyed first", WS_POPUP, kSomewhere, nullptr, 0));
    hwnd = wnd.m_hWnd;
    ::DestroyWindow(hwnd);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(wnd.log.back(), "post nc destroy");
}

// A subclassed button: clicks pass on to the button's own procedure only
// when the handler calls the base handler.
class CClickFilter : public CWnd {
public:
    bool passOn = true;
    int ups = 0;
    void OnLButtonUp(UINT flags, CPoint point) {
        ++ups;
        if (passOn) CWnd::OnLButtonUp(flags, point);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CClickFilter, CWnd)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

HWND MakeButton(CWnd& parent, int id, DWORD style = BS_PUSHBUTTON) {
    return ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | style, 10, 10, 60, 20,
                             parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             nullptr, nullptr);
}

void Click(HWND button) {
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(Window, SubclassingRoutesThroughTheMapAndDefaultRunsTheControl) {
    CRecorder parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, kSomewhere, nullptr, 0));
    HWND button = MakeButton(parent, 600);
    auto original = ::GetWindowLongPtrA(button, GWLP_WNDPROC);
    {
        CClickFilter filter;
        ASSERT_TRUE(filter.SubclassWindow(button));
        EXPECT_FALSE(filter.SubclassWindow(button)); // bound already
        Click(button);
        EXPECT_EQ(filter.ups, 1);
        EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), "plain clicked"), 1);
        filter.passOn = false;
        Click(button);
        EXPECT_EQ(filter.ups, 2);
        EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), "plain clicked"), 1);
    }
    // The object went first: the borrowed button stays, with its own
    // procedure back, and works as before.
    EXPECT_TRUE(::IsWindow(button));
    EXPECT_EQ(::GetWindowLongPtrA(button, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
    Click(button);
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), "plain clicked"), 2);
}

// An owner-drawn button paints in DrawItem (the parent's WM_DRAWITEM comes
// back to it) and handles its own click through a reflected entry.
class CSelfHandled : public CButton {
public:
    int draws = 0, clicks = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        if (item->CtlType == ODT_BUTTON) ++draws;
    }
    void OnClickedHere() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CSelfHandled, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CSelfHandled::OnClickedHere)
END_MESSAGE_MAP()
// clang-format on

TEST(Window, ChildNotificationsAreReflectedToTheControl) {
    CRecorder parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, kSomewhere, nullptr, 0));
    CSelfHandled button;
    ASSERT_TRUE(button.SubclassWindow(MakeButton(parent, 600, BS_OWNERDRAW)));
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_GE(button.draws, 1);
    Click(button.m_hWnd);
    EXPECT_EQ(button.clicks, 1);
    // Handled by the button: the parent's entry for id 600 is not reached.
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), "plain clicked"), 0);
}

TEST(Window, TemporaryObjectsBorrowAndGoWhenTheThreadIsIdle) {
    HWND plain = ::CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(plain);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), temp); // the same until idle
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CString text;
    temp->GetWindowText(text);
    EXPECT_STREQ(text, "plain");
    loom::OnThreadIdle();
    EXPECT_TRUE(::IsWindow(plain)); // freeing the temporary leaves the window
    ::DestroyWindow(plain);
}

// PreTranslateMessage along the parent chain: the child first; a consumed
// message goes no further and is not dispatched.
class CKeyEater : public CWnd {
public:
    UINT eat = 0;
    std::vector<UINT>* seen = nullptr;
    int id = 0;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message != WM_KEYDOWN) return FALSE;
        seen->push_back(static_cast<UINT>(id * 1000 + msg->wParam));
        return msg->wParam == eat;
    }
    int keys = 0;
    void OnKeyDown(UINT, UINT, UINT) { ++keys; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CKeyEater, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()
// clang-format on

TEST(Window, PreTranslateRunsFromTheTargetUpToItsTopLevelWindow) {
    std::vector<UINT> seen;
    CKeyEater top, child;
    top.seen = child.seen = &seen;
    top.id = 1;
    child.id = 2;
    top.eat = 'T';
    child.eat = 'C';
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, kSomewhere, nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD, RECT{0, 0, 50, 50}, &top, 9));
    for (WPARAM key : {WPARAM('C'), WPARAM('T'), WPARAM('X')}) {
        ::PostMessageA(child.m_hWnd, WM_KEYDOWN, key, 0);
    }
    MSG msg;
    int pumped = 0;
    while (loom::PumpOneMessage(msg))
        ++pumped;
    EXPECT_GE(pumped, 3);
    const std::vector<UINT> expected = {2000 + 'C', 2000 + 'T', 1000 + 'T', 2000 + 'X', 1000 + 'X'};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(child.keys, 1); // only 'X' was dispatched
}

} // namespace
