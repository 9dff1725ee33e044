// CDialog: the modal loop (timers, nested loops, WM_QUIT), ending, owners
// and centring, keys, data exchange, modeless dialogs.
#include "Loomframe.h"
#include "WindowTest.h"
#include "test_resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A dialog whose tests say what its initialisation and timer do.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* parent = nullptr, UINT id = IDD_TEST_DIALOG) : CDialog(id, parent) {}

    // Hooks set by a test before it opens the dialog; an empty one is skipped. They receive the
    // dialog, so a lambda need not capture it.
    std::function<void(CTestDialog&)> onInit;
    std::function<void(CTestDialog&, UINT_PTR)> onTimer;
    std::vector<std::string> log;
    CButton drawn, plain;
    // Counts runs of DoDataExchange, whichever direction they go.
    int exchanges = 0;

    // The base class goes first so that the controls are already bound when the hook looks at
    // them. Returning TRUE leaves the initial focus to the dialog manager.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    void OnTimer(UINT_PTR id) {
        if (onTimer) onTimer(*this, id);
    }

protected:
    // Runs in both directions and more than once per dialog, so DDX_Control meets controls that
    // are already bound.
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        ++exchanges;
        DDX_Control(dx, IDC_DRAWN, drawn);
        DDX_Control(dx, IDC_PLAIN, plain);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

// A plain window that counts its own timer's ticks.
class CTicker : public CWnd {
public:
    int ticks = 0;
    void OnTimer(UINT_PTR) { ++ticks; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTicker, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

TEST(Dialog, AMissingTemplateGivesMinusOne) {
    CTestDialog dialog(nullptr, 4242);
    // The answer is -1 and not IDCANCEL, so a caller can tell a dialog that never opened from one
    // that was cancelled.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, TheModalLoopKeepsOtherWindowsTimersRunning) {
    CTicker ticker;
    ASSERT_TRUE(ticker.CreateEx(0, nullptr, "ticker", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    ticker.SetTimer(1, 10);
    CTestDialog dialog;
    dialog.onInit = [](CTestDialog& d) { d.SetTimer(5, 20); };
    // The dialog ends itself only once the other window has ticked five times. A modal loop that
    // served just the dialog's messages would leave the count at 0 and never return.
    dialog.onTimer = [&](CTestDialog& d, UINT_PTR) {
        if (ticker.ticks >= 5) d.EndDialog(77);
    };
    EXPECT_EQ(dialog.DoModal(), 77);
    EXPECT_GE(ticker.ticks, 5);
    EXPECT_EQ(dialog.m_hWnd, nullptr); // destroyed when DoModal returns
}

TEST(Dialog, ANestedModalLoopRunsInsideAndTheOuterAnswerWaitsForIt) {
    CTestDialog outer, inner;
    std::vector<std::string> order;
    bool outerHiddenWhileInnerRan = false;
    INT_PTR innerResult = 0;
    outer.onInit = [](CTestDialog& d) { d.SetTimer(1, 20); };
    outer.onTimer = [&](CTestDialog& d, UINT_PTR id) {
        // Must come before the inner DoModal: the inner loop dispatches the outer dialog's timer
        // messages as well, and another tick would enter this handler again and open the inner
        // dialog twice.
        d.KillTimer(id);
        order.push_back("inner opens");
        // Runs a whole loop inside the outer loop's timer handler. The outer DoModal cannot return
        // before this call does, even once its own answer is set.
        innerResult = inner.DoModal();
        order.push_back("inner returned");
    };
    inner.onInit = [&](CTestDialog& d) { d.SetTimer(2, 20); };
    int innerTicks = 0;
    inner.onTimer = [&](CTestDialog& d, UINT_PTR) {
        ++innerTicks;
        // Tick 1 ends the outer dialog and tick 3 the inner one. The tick between them shows that
        // the inner loop keeps running after the outer dialog has been answered.
        if (innerTicks == 1) {
            // The outer dialog ends while the inner loop runs: it is hidden
            // at once, and a second answer changes nothing.
            outer.EndDialog(11);
            outer.EndDialog(12);
            outerHiddenWhileInnerRan = !outer.IsWindowVisible();
        } else if (innerTicks == 3) {
            d.EndDialog(22);
        }
    };
    EXPECT_EQ(outer.DoModal(), 11);
    EXPECT_EQ(innerResult, 22);
    EXPECT_TRUE(outerHiddenWhileInnerRan);
    EXPECT_EQ(order, (std::vector<std::string>{"inner opens", "inner returned"}));
}

TEST(Dialog, QuitEndsTheLoopAndIsPostedAgainForTheLoopsOutside) {
    CTestDialog dialog;
    // Posted during initialisation, so the quit request is already waiting when the loop takes its
    // messages.
    dialog.onInit = [](CTestDialog&) { ::PostQuitMessage(3); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    MSG msg;
    // PM_REMOVE matters: besides proving that the quit was posted again with its exit code 3, it
    // takes it off the queue, where it would end the loops of later tests.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(Dialog, EscapeAndClosingAreTheCancelCommand) {
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CLOSE)}) {
        CTestDialog dialog;
        // The messages are posted, not sent, so that they are handled by the modal loop after
        // initialisation has finished.
        dialog.onInit = [&](CTestDialog& d) {
            // Even with the Cancel control disabled.
            ::EnableWindow(::GetDlgItem(d.m_hWnd, IDCANCEL), FALSE);
            if (message == WM_CLOSE) {
                d.PostMessage(WM_CLOSE);
            } else {
                // The key goes to the OK button, a child, as it would with the focus there, so the
                // loop has to turn it into the dialog's cancel command.
                wintest::PostKey(::GetDlgItem(d.m_hWnd, IDOK), VK_ESCAPE);
            }
        };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Exactly one entry: both ways go through OnCancel, and neither runs it twice.
        EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
    }
}

TEST(Dialog, EnterRunsTheDefaultButtonThroughTheDialogManager) {
    CTestDialog dialog;
    dialog.onInit = [](CTestDialog& d) {
        // The focus is put on OK so that Enter has a definite button to press. No hook calls
        // EndDialog here, so IDOK can come only from that button's command.
        d.GotoDlgCtrl(d.GetDlgItem(IDOK));
        wintest::PostKey(::GetDlgItem(d.m_hWnd, IDOK), VK_RETURN);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(Dialog, TheOwnerIsDisabledWhileItRunsAndTheDialogIsCentredOverIt) {
    CTicker owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{300, 200, 900, 700}, nullptr, 0));
    CTestDialog dialog(&owner);
    bool ownerDisabled = false;
    HWND ownerSeen = nullptr;
    CRect placed;
    // The state is read on a timer and not in onInit, so it is that of a dialog already placed and
    // running.
    dialog.onInit = [&](CTestDialog& d) { d.SetTimer(1, 10); };
    dialog.onTimer = [&](CTestDialog& d, UINT_PTR) {
        ownerDisabled = !owner.IsWindowEnabled();
        ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
        d.GetWindowRect(&placed);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(ownerSeen, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The owner spans 300 to 900 and 200 to 700, so its centre is (600, 450). One pixel of
    // tolerance allows for halving an odd size.
    EXPECT_NEAR(placed.CenterPoint().x, 600, 1);
    EXPECT_NEAR(placed.CenterPoint().y, 450, 1);

    // A dialog that placed itself stays where it went.
    CTestDialog moved(&owner);
    moved.onInit = [&](CTestDialog& d) {
        d.SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        d.SetTimer(1, 10);
    };
    moved.onTimer = [&](CTestDialog& d, UINT_PTR) {
        d.GetWindowRect(&placed);
        d.EndDialog(IDOK);
    };
    moved.DoModal();
    // Centring after initialisation would have moved the dialog towards (600, 450) instead of
    // leaving it at its own place.
    EXPECT_EQ(placed.TopLeft(), CPoint(10, 20));
}

TEST(Dialog, DataExchangeBindsControlsAndABindAgainIsHarmless) {
    CTestDialog dialog;
    HWND drawn = nullptr, plain = nullptr;
    bool stillBound = false;
    dialog.onInit = [&](CTestDialog& d) {
        drawn = d.drawn.m_hWnd;
        plain = d.plain.m_hWnd;
        d.UpdateData(TRUE);
        d.UpdateData(FALSE);
        // Checks the link both ways: the handle still finds the same object, and the object still
        // holds the same handle.
        stillBound = CWnd::FromHandlePermanent(drawn) == &d.drawn && d.drawn.m_hWnd == drawn;
        // An id with no control in the dialog must leave the object unbound. This exchange is made
        // directly, so it does not add to the count.
        CButton missing;
        CDataExchange dx(&d, FALSE);
        DDX_Control(&dx, IDC_MISSING, missing);
        if (missing.m_hWnd) stillBound = false;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(drawn, nullptr);
    EXPECT_NE(plain, nullptr);
    EXPECT_TRUE(stillBound);
    // One exchange while the dialog initialises and one for each of the two UpdateData calls.
    EXPECT_EQ(dialog.exchanges, 3);
    // The controls went with the dialog; their objects know it.
    EXPECT_EQ(dialog.drawn.m_hWnd, nullptr);
    EXPECT_EQ(dialog.plain.m_hWnd, nullptr);
}

TEST(Dialog, AModelessDialogReturnsAtOnceAndGoesWithDestroyWindow) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    HWND hwnd = dialog.m_hWnd;
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &dialog);
    // Create returns with the controls already bound, though no message loop has been run by the
    // test.
    EXPECT_NE(dialog.drawn.m_hWnd, nullptr);
    // Refused because the object still holds its first window; a second one would leave that
    // handle without an owner.
    EXPECT_FALSE(dialog.Create()); // one window per object
    dialog.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(dialog.m_hWnd, nullptr);

    // The object going first takes its window along.
    HWND second;
    {
        CTestDialog other;
        ASSERT_TRUE(other.Create());
        // The handle is copied out because the object no longer exists when it is checked below.
        second = other.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(second));
}

TEST(Dialog, AChildControlAsParentDisablesItsWholeWindowWhileTheDialogRuns) {
    CWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{10, 10, 300, 200}, nullptr, 0));
    CButton control;
    ASSERT_TRUE(control.Create("child", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 40}, &top, 5));
    std::vector<std::string> seen;
    // IsWindowEnabled reports a window's own state. A child of a disabled window gets no input but
    // still reads as enabled, hence "control enabled" in the middle entry.
    const auto state = [&](const char* when) {
        seen.push_back(std::string(when) + ": top " +
                       (::IsWindowEnabled(top.m_hWnd) ? "enabled" : "disabled") + ", control " +
                       (::IsWindowEnabled(control.m_hWnd) ? "enabled" : "disabled"));
    };
    state("before");
    // The parent given is a child control, which cannot own a top-level window; the owner has to
    // be the window it sits in.
    CTestDialog dialog(&control);
    dialog.onInit = [&](CTestDialog& d) {
        state("running");
        seen.push_back(::GetWindow(d.m_hWnd, GW_OWNER) == top.m_hWnd ? "owned by top"
                                                                     : "owned by another");
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    state("after");
    const std::vector<std::string> expected = {
        "before: top enabled, control enabled",
        "running: top disabled, control enabled",
        "owned by top",
        "after: top enabled, control enabled",
    };
    EXPECT_EQ(seen, expected);
}

} // namespace
