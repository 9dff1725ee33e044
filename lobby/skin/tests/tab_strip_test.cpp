// The skinned tab strip and the page map in real windows: layout, the
// selection and closing messages its owner receives, the host's refusal,
// the context menu, and pages shown by tab.
#include "ControlTestSupport.h"
#include "Font.h"
#include "SkinRes.h"
#include "SkinTabCtrl.h"
#include "SkinTabHost.h"
#include "TabPageMap.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using controltest::Pump;
using controltest::Received;
using controltest::RecordingOwner;

namespace {

constexpr UINT kTab = CSkinTabCtrl::kTabMessage;

// Plays the host with answers that each test can set. The -1 defaults match no tab, since ids
// start at 0, so nothing is refused unless a test asks for it.
class RecordingHost : public ISkinTabHost {
public:
    BOOL CanSwitchRoom(int tabId) override { return tabId != busyTab; }
    int IsServerLost() override { return serverLost; }
    int GetMainTabId() override { return mainTab; }
    int PostMessageBox(const char* text, const char* caption, UINT) override {
        // The text and caption are kept as "text|caption" and no box is opened, since a real one
        // would halt the test until somebody closed it.
        boxes.push_back(std::string(text) + "|" + caption);
        return 0;
    }
    int busyTab = -1;
    int serverLost = 0;
    int mainTab = -1;
    std::vector<std::string> boxes;
};

// The owner and the font are declared before the strip and so outlive it, which matters because
// the strip is a child of the one and is given a pointer to the other.
class TabStrip : public ::testing::Test {
protected:
    void SetUp() override {
        CSkinRes* skin = controltest::Skin();
        ASSERT_TRUE(m_owner.GetSafeHwnd());
        m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        ASSERT_EQ(m_strip.Create(CRect(0, 0, 500, 30), &m_owner, &m_font), 1);
        m_strip.SetImages(skin->GetTabBmp1(), skin->GetTabBmp2());
        m_strip.SetTextColor(skin->GetTabTextColor());
        m_strip.SetHost(&m_host);
    }
    // Tabs "0", "1", ... then the owner's record emptied.
    void AddTabs(int count) {
        for (int i = 0; i < count; ++i)
            m_strip.AddTab(std::to_string(i).c_str());
        // Adding the first tab announces its selection. Pumping brings that message in so that the
        // clearing below removes it.
        Pump();
        m_owner.received.clear();
    }
    // Returns the tab messages since the last call and empties the record, so successive calls in
    // a test do not see each other's messages.
    std::vector<Received> Drain() {
        Pump();
        std::vector<Received> got;
        for (const Received& r : m_owner.received)
            if (r.message == kTab) got.push_back(r);
        m_owner.received.clear();
        return got;
    }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    RecordingOwner m_owner;
    CFont m_font;
    CSkinTabCtrl m_strip;
    RecordingHost m_host;
};

TEST_F(TabStrip, TabsOverlapBySeventeenPixelsAndCloseUpAfterAClose) {
    AddTabs(3);
    // The step from tab to tab is 95 - 17 = 78 pixels, so from -14 the next two begin at 64 and
    // 142.
    const int lefts[] = {-14, 64, 142};
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(m_strip.GetTabRect(id).left, lefts[id]) << id;
        EXPECT_EQ(m_strip.GetTabRect(id).Width(), 95) << id;
    }
    // Tab 2 moves into the gap at 64 but keeps its id, and the tab added next gets the fresh id 3
    // and not the freed 1.
    ASSERT_EQ(m_strip.CloseTab(1), 1);
    EXPECT_EQ(m_strip.GetTabRect(2).left, 64);
    // The next tab continues after the last one.
    EXPECT_EQ(m_strip.AddTab("3"), 3);
    EXPECT_EQ(m_strip.GetTabRect(3).left, 142);
}

TEST_F(TabStrip, OnlyTheFirstTabIsSelectedAndAnnouncedWhenAdded) {
    EXPECT_EQ(m_strip.AddTab("主  页"), 0);
    EXPECT_EQ(m_strip.AddTab("新手房间"), 1);
    // A wParam of 0 announces a selection and 1 a closing; lParam is the tab's id. The second tab
    // is added silently.
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 0, 0}}));
    EXPECT_EQ(m_strip.GetSelectedId(), 0);
}

TEST_F(TabStrip, ClosingSelectsTheNextTabForTheFirstElseTheOneBefore) {
    struct Case {
        int close;
        int selectedBefore;
        std::vector<Received> expected;
        int selectedAfter;
    };
    // Tabs are given by position. A new selection is announced before the closing, and not at all
    // if that tab is already selected. In the last case tab 2 is selected, yet closing tab 1 still
    // moves the selection to tab 0.
    const Case cases[] = {
        {0, 0, {{kTab, 0, 1}, {kTab, 1, 0}}, 1},
        {2, 0, {{kTab, 0, 1}, {kTab, 1, 2}}, 1},
        {1, 0, {{kTab, 1, 1}}, 0}, // the one before is selected already
        {1, 2, {{kTab, 0, 0}, {kTab, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        m_strip.RemoveAll();
        const int first = m_strip.AddTab("a");
        m_strip.AddTab("b");
        m_strip.AddTab("c");
        m_strip.Select(first + c.selectedBefore);
        Drain();
        std::vector<Received> expected;
        // The table's ids are offsets from the first tab of this pass, so the checks hold whatever
        // id the strip gives after RemoveAll.
        for (Received r : c.expected)
            expected.push_back({r.message, r.wParam, r.lParam + first});
        EXPECT_EQ(m_strip.CloseTab(first + c.close), 1);
        EXPECT_EQ(Drain(), expected) << "closing " << c.close;
        EXPECT_EQ(m_strip.GetSelectedId(), first + c.selectedAfter) << "closing " << c.close;
    }
}

TEST_F(TabStrip, ClosingTheOnlyTabSelectsNothing) {
    AddTabs(1);
    EXPECT_EQ(m_strip.CloseTab(0), 1);
    // No tab is left to take over, so there is only the closing message.
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 1, 0}}));
    EXPECT_EQ(m_strip.GetSelectedId(), -1);
    EXPECT_EQ(m_strip.GetTabCount(), 0);
}

// Tab 1 covers x from 64 to 159 and tab 2 from 142 to 237. A click at 150 lies in both and goes to
// tab 1; one at 200 can only mean tab 2.
TEST_F(TabStrip, ClicksSelectAndDoubleClicksClose) {
    AddTabs(3);
    // Where two tabs overlap the earlier one in the list answers.
    m_strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    m_strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 10));
    m_strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 10)); // already selected
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 0, 1}, {kTab, 0, 2}}));
    m_strip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 10)); // tab 0: the next takes over
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 0, 1}, {kTab, 1, 0}}));
    // Tab 1 is already selected, so closing tab 2 by request brings only the closing message.
    m_strip.SendMessage(kTab, CSkinTabCtrl::kTabCloseRequest, 2);
    m_strip.SendMessage(kTab, 7, 1); // any other request is ignored
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 1, 2}}));
    EXPECT_EQ(m_strip.GetTabCount(), 1);
}

TEST_F(TabStrip, TheMainPageTabNeverCloses) {
    AddTabs(2);
    m_host.mainTab = 0;
    // Both ways of closing are tried, the double click and the direct call, and neither may send a
    // message.
    m_strip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 10));
    EXPECT_EQ(m_strip.CloseTab(0), 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(m_strip.GetTabCount(), 2);
}

TEST_F(TabStrip, ARoomWithItsGameRunningStaysUnlessTheServerWasLost) {
    AddTabs(2);
    m_host.busyTab = 1;
    EXPECT_EQ(m_strip.CloseTab(1), 0);
    EXPECT_EQ(m_host.boxes, (std::vector<std::string>{"请先退出游戏,再关闭大厅!|提示"}));
    EXPECT_TRUE(Drain().empty());
    m_host.serverLost = 1;
    EXPECT_EQ(m_strip.CloseTab(1), 1);
    // Still the one box from the first attempt: with the server lost, the tab closes without a
    // word.
    EXPECT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 1, 1}}));
}

TEST_F(TabStrip, UnknownIdsChangeNothing) {
    AddTabs(2);
    EXPECT_EQ(m_strip.CloseTab(9), 0);
    EXPECT_EQ(m_strip.Select(9), 0);
    // Selecting the tab that is already selected returns 0, just like an unknown id, so the result
    // alone does not tell the two apart.
    EXPECT_EQ(m_strip.Select(0), 0); // already selected
    EXPECT_EQ(m_strip.SetButtonText(9, "x"), 0);
    EXPECT_EQ(m_strip.SetButtonText(1, "大厅"), 1);
    EXPECT_EQ(m_strip.SetImages(nullptr, controltest::Skin()->GetTabBmp2()), 0);
    EXPECT_TRUE(Drain().empty());
}

// The context menu runs its own loop; a thread timer looks for it there
// and closes it.
int g_menusSeen = 0;
// "#32768" is the window class the system uses for menus. The callback runs on the test's own
// thread, from within the menu's loop, which is what lets EndMenu close the menu.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = ::FindWindowA("#32768", nullptr);
    if (menu && ::IsWindowVisible(menu)) {
        ++g_menusSeen;
        ::EndMenu();
    }
}

TEST_F(TabStrip, ARightClickOnATabSelectsItAndShowsTheMenuElsewhereNothing) {
    AddTabs(2);
    g_menusSeen = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, CloseMenu);
    m_strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(400, 10));
    // With a tick every 30 ms, this leaves the timer time to notice a menu if one had opened.
    controltest::PumpFor(100);
    EXPECT_EQ(g_menusSeen, 0);
    EXPECT_TRUE(Drain().empty());
    // The call returns only after the menu has closed, so the timer has to be running already;
    // without it the test would wait here.
    m_strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(100, 10));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(g_menusSeen, 1);
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 0, 1}}));
    // The menu's command closes the selected tab.
    m_strip.SendMessage(WM_COMMAND, CSkinTabCtrl::kCloseCommand, 0);
    EXPECT_EQ(Drain(), (std::vector<Received>{{kTab, 0, 0}, {kTab, 1, 1}}));
}

TEST(TabPages, ShowShowsOnePageAndAnUnknownIdHidesThemAll) {
    RecordingOwner owner;
    TabPageMap pages;
    CWnd* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = new CWnd;
        ASSERT_TRUE(made[i]->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 100),
                                      &owner, 100 + i));
        EXPECT_EQ(pages.Add(i, made[i]), i);
    }
    // A null page is refused with -1, where a successful call returns the id.
    EXPECT_EQ(pages.Add(3, nullptr), -1);
    CWnd spare;
    EXPECT_EQ(pages.Add(1, &spare), 1);
    // The id was taken, so the earlier page stays and the spare is not stored, although the call
    // returned the id as usual.
    EXPECT_EQ(pages.Get(1), made[1]);

    EXPECT_TRUE(pages.Show(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(made[i]->IsWindowVisible() != 0, i == 1) << i;
    EXPECT_FALSE(pages.Show(7));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(made[i]->IsWindowVisible()) << i;

    // The arguments are edges, not sizes: 205 - 5 gives the width of 200. The pages are all hidden
    // at this point and are moved all the same.
    pages.MoveAll(5, 40, 205, 140);
    RECT r = wintest::RectIn(made[2]->GetSafeHwnd(), owner.GetSafeHwnd());
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right - r.left, 200);

    // The handle is copied first because Remove destroys the page's window, after which the page
    // itself should not be asked for it.
    const HWND window = made[0]->GetSafeHwnd();
    EXPECT_EQ(pages.Remove(0), 1);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(pages.Remove(0), 0);
    EXPECT_EQ(pages.GetCount(), 2);
}

} // namespace
