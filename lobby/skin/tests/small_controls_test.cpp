// The hyperlink, the colour chooser at a position and the combo box that
// reports Enter, in real windows.
#include "ControlTestSupport.h"
#include "ExColorDlg.h"
#include "ExComboBox.h"
#include "HyperLink.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using controltest::Pump;
using controltest::Received;
using controltest::RecordingOwner;

namespace {

constexpr int kLinkId = 1201;

// Counts the hover timer's ticks.
class CountingLink : public CHyperLink {
public:
    int ticks = 0;

protected:
    // The tick is counted before the base class handles it, so the tick that ends the hover is
    // included.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == kHoverTimer) ++ticks;
        return CHyperLink::WindowProc(message, wParam, lParam);
    }
};

// The owner window is a fixture member, so it outlives the link objects declared in the test
// bodies, whose statics are its children.
class Links : public ::testing::Test {
protected:
    // A static control as a dialog template would make it, then bound.
    HWND MakeStatic(const char* text, DWORD style, const RECT& r) {
        // For a child window the menu argument carries the control id, which has to be widened to
        // pointer size before the cast to HMENU.
        HWND hwnd =
            ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, m_owner.GetSafeHwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLinkId)),
                              ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(hwnd, WM_SETFONT,
                       reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return hwnd;
    }
    RecordingOwner m_owner;
};

// Each static is 200 by 40 pixels at (10, 10). Binding shrinks it to its text, and the edge that
// stays put depends on the alignment style.
TEST_F(Links, ThePlaceFollowsTheStaticsAlignment) {
    struct Case {
        DWORD style;
        const char* name;
    };
    const Case cases[] = {{SS_LEFT, "left"},
                          {SS_CENTER, "centre"},
                          {SS_RIGHT, "right"},
                          {SS_LEFT | SS_CENTERIMAGE, "centre image"}};
    int width = -1;
    for (const Case& c : cases) {
        CHyperLink link;
        ASSERT_TRUE(link.SubclassWindow(MakeStatic("游戏大厅", c.style, RECT{10, 10, 210, 50})));
        const RECT r = wintest::RectIn(link.GetSafeHwnd(), m_owner.GetSafeHwnd());
        // The first case supplies the width and the later ones must match it, since alignment may
        // move the link but not resize it.
        if (width < 0) width = r.right - r.left;
        EXPECT_EQ(r.right - r.left, width) << c.name;
        EXPECT_LT(width, 200) << c.name;
        // The mask drops SS_CENTERIMAGE, so the fourth case goes to the default branch as left
        // aligned; its vertical centring is checked separately below.
        switch (c.style & SS_TYPEMASK) {
        case SS_CENTER:
            // Compares the gap left of the link with the gap right of it. One pixel of difference
            // is allowed because the spare width can be odd: 149 spare pixels split into 74 and
            // 75.
            EXPECT_LE(std::abs((r.left - 10) - (210 - r.right)), 1) << c.name;
            break;
        case SS_RIGHT:
            EXPECT_EQ(r.right, 210) << c.name;
            break;
        default:
            EXPECT_EQ(r.left, 10) << c.name;
        }
        if (c.style & SS_CENTERIMAGE)
            EXPECT_LE(std::abs((r.top - 10) - (50 - r.bottom)), 1) << c.name;
        else
            EXPECT_EQ(r.top, 10) << c.name;
        // The next pass makes a static with the same id in the same place, so this one goes first.
        link.DestroyWindow();
    }
}

// The address is set before binding in the first half, because binding is when an empty caption is
// filled from it. In the second half no address is set and the caption serves as one.
TEST_F(Links, TextAndAddressStandInForEachOther) {
    CHyperLink noText;
    noText.SetURL("http://www.example.cn/");
    ASSERT_TRUE(noText.SubclassWindow(MakeStatic("", 0, RECT{10, 10, 210, 30})));
    CString shown;
    noText.GetWindowText(shown);
    EXPECT_EQ(shown, "http://www.example.cn/");
    // A static reports clicks to its parent only with SS_NOTIFY. This one was made without that
    // style, so binding has to add it.
    EXPECT_TRUE(noText.GetStyle() & SS_NOTIFY);

    CHyperLink noAddress;
    ASSERT_TRUE(
        noAddress.SubclassWindow(MakeStatic("http://caption.cn/", 0, RECT{10, 40, 210, 60})));
    EXPECT_EQ(noAddress.GetURL(), "http://caption.cn/");
}

TEST_F(Links, ColoursFollowHoverAndVisited) {
    CHyperLink link;
    ASSERT_TRUE(link.SubclassWindow(MakeStatic("链接", 0, RECT{10, 10, 210, 30})));
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Asks the owner for the colours, as a static asks its parent before painting, and reads the
    // answer back from the memory DC. The hollow brush and transparent mode let the parent's
    // background show behind the text.
    const auto colour = [&] {
        const LRESULT brush = m_owner.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH)));
        EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
        return ::GetTextColor(dc);
    };
    EXPECT_EQ(colour(), RGB(0, 0, 255));
    link.SetVisited(1);
    EXPECT_EQ(colour(), RGB(85, 26, 139));
    link.SetColours(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    // The link is still marked visited here, so this shows that the hover colour wins over the
    // visited one. No messages are pumped before the colour is read, so a timer tick cannot end
    // the hover first.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(colour(), RGB(7, 8, 9));
    ::DeleteDC(dc);
}

TEST_F(Links, ModeOneTellsTheParentInsteadOfOpening) {
    CHyperLink link;
    ASSERT_TRUE(link.SubclassWindow(MakeStatic("登录帮助", 0, RECT{10, 10, 210, 30})));
    link.SetMode(1);
    // The owner gets the click notification just as the static would send it; the link object sees
    // it only if it is passed back to it.
    m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(kLinkId, STN_CLICKED),
                        reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    // Pumping delivers posted messages before the owner's record is read.
    Pump();
    std::vector<Received> clicks;
    for (const Received& r : m_owner.received)
        if (r.message == CHyperLink::kClickMessage) clicks.push_back(r);
    // Exactly one message is expected, with zero in wParam and the control id in lParam.
    EXPECT_EQ(clicks, (std::vector<Received>{{CHyperLink::kClickMessage, 0, kLinkId}}));
}

// The mouse messages claim a position inside the link while the real cursor is elsewhere, so the
// first tick finds the cursor gone and ends the hover.
TEST_F(Links, EnteringTwiceStartsOneTimerAndLeavingStartsNone) {
    CountingLink link;
    ASSERT_TRUE(link.SubclassWindow(MakeStatic("链接", 0, RECT{10, 10, 210, 30})));
    ::SetCursorPos(1000, 900); // well away from the link
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 2));
    EXPECT_TRUE(link.IsHovering());
    EXPECT_TRUE(wintest::WaitFor([&] { return !link.IsHovering(); }, 2000, true));
    EXPECT_EQ(link.ticks, 1);
    // A further 300 ms without another tick shows that the timer stopped together with the hover.
    controltest::PumpFor(300);
    EXPECT_EQ(link.ticks, 1);
}

// A nonzero answer to WM_SETCURSOR means the cursor has been dealt with, so the link may give one
// only if it has a cursor to show. The test holds whether or not the system supplied the hand.
TEST_F(Links, WithoutAHandCursorTheSystemKeepsTheCursor) {
    CHyperLink link;
    ASSERT_TRUE(link.SubclassWindow(MakeStatic("链接", 0, RECT{10, 10, 210, 30})));
    const LRESULT answer =
        link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.GetSafeHwnd()),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(answer != 0, link.GetCursor() != nullptr);
}

// Records the keys its window receives.
class KeyRecorder : public CWnd {
public:
    std::vector<WPARAM> keys;

protected:
    // The key is noted before it is passed on, so the edit control still handles it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) keys.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(ComboBox, EnterIsReportedToTheParentAndStillReachesTheCombo) {
    RecordingOwner owner;
    CExComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 200, 200), &owner, 1301));
    // In a CBS_DROPDOWN combo the child window is the edit control, and it is the edit that gets
    // the keys.
    HWND edit = ::GetWindow(combo.GetSafeHwnd(), GW_CHILD);
    ASSERT_TRUE(edit);
    KeyRecorder recorder;
    // The recorder is attached after the combo is complete, so it sees a key ahead of whatever
    // procedure the edit had until then.
    ASSERT_TRUE(recorder.SubclassWindow(edit));
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageA(edit, WM_KEYDOWN, 'A', 1);
    // The keys were posted, so they reach the edit only once the queue is pumped.
    Pump();
    std::vector<Received> reports;
    for (const Received& r : owner.received)
        if (r.message == CExComboBox::kEnterMessage) reports.push_back(r);
    // Two keys were posted but one report is expected: the letter makes none.
    EXPECT_EQ(reports, (std::vector<Received>{{CExComboBox::kEnterMessage, 0, 0}}));
    EXPECT_EQ(recorder.keys, (std::vector<WPARAM>{VK_RETURN, 'A'}));
    // Locals are destroyed in reverse order, so the recorder goes before the combo and its edit.
    // Detaching it here gives the edit its earlier procedure back while both still exist.
    recorder.UnsubclassWindow();
}

// Reads where the colour chooser opened and cancels it.
RECT g_chooserRect;
// Runs from the chooser's own message loop while DoModal blocks the test. If no window is listed
// yet the timer keeps running and the next tick tries again; otherwise the first window is
// measured, the timer is stopped and a cancel is posted.
void CALLBACK CancelChooser(HWND, UINT, UINT_PTR timer, DWORD) {
    for (HWND box : wintest::ThreadWindows(::GetCurrentThreadId())) {
        ::GetWindowRect(box, &g_chooserRect);
        ::KillTimer(nullptr, timer);
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        return;
    }
}

TEST(ColourChooser, OpensAtItsPositionOnlyWhenBothCoordinatesArePositive) {
    struct Case {
        int x, y;
        bool placed;
    };
    // The second case has a valid y but an x of zero, which is enough for the position to be
    // ignored.
    const Case cases[] = {{40, 50, true}, {0, 10, false}};
    for (const Case& c : cases) {
        CExColorDlg chooser(RGB(255, 0, 0));
        chooser.SetPosition(c.x, c.y);
        // The -1 values mark the rectangle as unmeasured; the last check in the loop uses them to
        // prove that the callback found a window.
        g_chooserRect = RECT{-1, -1, -1, -1};
        ::SetTimer(nullptr, 0, 50, CancelChooser);
        EXPECT_EQ(chooser.DoModal(), IDCANCEL);
        EXPECT_EQ(g_chooserRect.left == c.x && g_chooserRect.top == c.y, c.placed) << c.x;
        EXPECT_NE(g_chooserRect.right, -1) << c.x;
    }
}

} // namespace
