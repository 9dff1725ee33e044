// The main window's middle pane in this process under Xvfb: pages added,
// shown by their tabs, laid out below the strip between the hide buttons,
// closed on request with the owner told (kept as a screenshot with three
// tabs).
#include "DlgCartoon.h"
#include "DlgMid.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A top-level window holding the pane; records the lobby commands it is
// posted.
class PaneOwner : public CWnd {
public:
    PaneOwner() {
        CreateEx(0, nullptr, "middle pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(40, 40, 640, 480), nullptr, 0);
    }
    ~PaneOwner() override {
        if (m_hWnd) DestroyWindow();
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LOBBY_COMMAND) commands.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

class MidPane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_owner.GetSafeHwnd());
        ASSERT_TRUE(m_mid.Create(IDD_MID, &m_owner));
        m_mid.MoveWindow(0, 0, 600, 440, TRUE);
        m_mid.ShowWindow(SW_SHOW);
        Pump();
    }
    // A page window (a plain child of the pane) and its handle.
    CWnd* NewPage(const char* name) {
        auto* page = new CWnd;
        page->CreateEx(0, nullptr, name, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_mid, 0);
        return page;
    }
    bool Visible(int id) {
        CWnd* page = m_mid.GetPage(id);
        return page && ::IsWindowVisible(page->GetSafeHwnd());
    }
    PaneOwner m_owner;
    CDlgMid m_mid;
};

TEST_F(MidPane, NullWindowAddsNothing) {
    EXPECT_EQ(m_mid.AddPage("空", nullptr), -1);
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 0);
}

TEST_F(MidPane, EachNewPageIsShownBelowTheStripAndTheOthersHidden) {
    const int first = m_mid.AddPage("大厅首页", NewPage("a"));
    Pump();
    EXPECT_TRUE(Visible(first));
    const int second = m_mid.AddPage("设  置", NewPage("b"));
    Pump();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Visible(first));
    EXPECT_TRUE(Visible(second));

    // 16 pixels in from the hide buttons' columns and the bottom, below the
    // 62-pixel strip area; the buttons centred in their columns.
    RECT button;
    ::GetClientRect(::GetDlgItem(m_mid.GetSafeHwnd(), IDC_HIDE_LEFT), &button);
    const int w = button.right, h = button.bottom;
    ASSERT_GT(w, 0);
    const RECT r = wintest::RectIn(m_mid.GetPage(second)->GetSafeHwnd(), m_mid.GetSafeHwnd());
    EXPECT_EQ(r.left, w + 16);
    EXPECT_EQ(r.top, 62);
    EXPECT_EQ(r.right, 600 - w - 15);
    EXPECT_EQ(r.bottom, 440 - 16);
    const RECT right =
        wintest::RectIn(::GetDlgItem(m_mid.GetSafeHwnd(), IDC_SHOW_RIGHT), m_mid.GetSafeHwnd());
    EXPECT_EQ(right.left, 600 - w);
    EXPECT_EQ(right.top, (440 - h) / 2);

    EXPECT_EQ(m_mid.ActivatePage(first), 1);
    Pump();
    EXPECT_TRUE(Visible(first));
    EXPECT_FALSE(Visible(second));
    EXPECT_EQ(m_mid.ActivatePage(first), 0);
    EXPECT_EQ(m_mid.ActivatePage(7), 0);
}

TEST_F(MidPane, ClosingAPageDestroysItShowsANeighbourAndTellsTheOwner) {
    const int ids[] = {m_mid.AddPage("大厅首页", NewPage("a")),
                       m_mid.AddPage("论  坛", NewPage("b")),
                       m_mid.AddPage("帮  助", NewPage("c"))};
    Pump();
    wintest::SavePng(wintest::CaptureWindow(m_mid.GetSafeHwnd()),
                     wintest::OutputDir("lobby") + "middle-pane.png");
    const HWND closing = m_mid.GetPage(ids[2])->GetSafeHwnd();
    m_owner.commands.clear();

    m_mid.ClosePage(ids[2]);
    Pump();
    EXPECT_EQ(m_mid.GetPage(ids[2]), nullptr);
    EXPECT_FALSE(::IsWindow(closing));
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 2);
    EXPECT_TRUE(Visible(ids[1]));
    ASSERT_EQ(m_owner.commands.size(), 1u);
    EXPECT_EQ(m_owner.commands[0].first, 1u);
    EXPECT_EQ(m_owner.commands[0].second, ids[2]);

    // A page that is not selected closes too and the shown one stays.
    ASSERT_EQ(m_mid.ActivatePage(ids[0]), 1);
    Pump();
    m_mid.ClosePage(ids[1]);
    Pump();
    EXPECT_EQ(m_mid.GetPage(ids[1]), nullptr);
    EXPECT_TRUE(Visible(ids[0]));
}

} // namespace
