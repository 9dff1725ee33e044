// The top bar, the middle pane and the web pages in this process under
// Xvfb, over the browser stand-in: the bar's shared page, the page events
// that become main-window commands, the loaded and skip-next flags of the
// view, and the room page's tab rules.
#include "Browser.h"
#include "DlgCartoon.h"
#include "DlgMid.h"
#include "DlgOrderWeb.h"
#include "DlgTop.h"
#include "DlgWeb.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "SkinTabCtrlBtn.h"
#include "StandinLog.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using loom::web::NavigationRecord;

// A top-level window standing in for the main window: it holds the panes,
// records the lobby commands and page closings it is posted, and keeps the
// pane switches.
class MainStandIn : public CWnd, public IPaneSwitches {
public:
    // The client area is 800 by 580, which the bar and the middle pane fill exactly.
    MainStandIn() {
        CreateEx(0, nullptr, "web panes", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(20, 20, 820, 600), nullptr, 0);
    }
    // Destroyed here, while the object is still a MainStandIn and its own WindowProc still takes
    // the closing messages.
    ~MainStandIn() override {
        if (m_hWnd) DestroyWindow();
    }
    // Each switch returns 1 when it changed the pane's state and 0 when the pane was already that
    // way.
    int HideLeftPane() override { return Set(leftHidden, 1); }
    int ShowLeftPane() override { return Set(leftHidden, 0); }
    int HideRightPane() override { return Set(rightHidden, 1); }
    int ShowRightPane() override { return Set(rightHidden, 0); }
    int IsRightPaneShown() const override { return rightHidden ? 0 : 1; }
    int GetRoomPageId() const override { return roomPageId; }

    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<LPARAM> closeRequests;
    // At the start the left pane is shown and the right one hidden. A roomPageId of -1 matches no
    // page until a test sets one.
    int leftHidden = 0, rightHidden = 1, roomPageId = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Messages are noted and still passed on to CWnd. Both kinds are posted, so a test has to
        // pump before it looks at the lists.
        if (message == WM_LOBBY_COMMAND) commands.emplace_back(wParam, lParam);
        if (message == WM_LOBBY_CLOSE_PAGE) closeRequests.push_back(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // For example, hiding the left pane twice gives 1 and then 0.
    static int Set(int& flag, int value) {
        if (flag == value) return 0;
        flag = value;
        return 1;
    }
};

// Runs until no message is waiting, so that posted commands, closings and layout changes have
// taken effect before a check.
void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

// The navigations (not script calls, refreshes or moves) of a page.
std::vector<std::string> Navigations(CDlgOrderWeb* page) {
    std::vector<std::string> out;
    for (const NavigationRecord& r : page->View().GetNavigationRecords())
        if (r.kind == NavigationRecord::Navigate) out.push_back(r.url);
    return out;
}

// Adds each comparison as 0 or 1.
int CountKind(CDlgOrderWeb* page, NavigationRecord::Kind kind) {
    int n = 0;
    for (const NavigationRecord& r : page->View().GetNavigationRecords())
        n += r.kind == kind;
    return n;
}

class WebPanes : public ::testing::Test {
protected:
    // The page settings are filled in and the panes linked to each other before the windows are
    // created. The bar takes the top 44 pixels and the middle pane the remaining 536 of 580. Both
    // are shown because IsWindowVisible is false for a button whose parent is hidden.
    void SetUp() override {
        LobbyConfig& config = CMyVeskGameApp::Get()->m_config;
        const char* pages[8] = {"http://127.0.0.1/",         "http://127.0.0.1/set.htm",
                                "http://127.0.0.1/pay.htm",  "http://127.0.0.1/bbs.htm",
                                "http://127.0.0.1/city.htm", "http://127.0.0.1/person_1.htm",
                                "http://127.0.0.1/help.htm", "http://127.0.0.1/shop.htm"};
        for (int i = 0; i < 8; ++i) {
            config.pageWeb[i] = pages[i];
            config.pageShow[i] = 1;
        }
        config.pageShow[4] = 0; // "商  城" stays hidden
        ASSERT_TRUE(m_main.GetSafeHwnd());
        m_mid.SetPaneSwitches(&m_main);
        m_top.SetMid(&m_mid);
        ASSERT_TRUE(m_top.Create(IDD_TOP, &m_main));
        ASSERT_TRUE(m_mid.Create(IDD_MID, &m_main));
        m_top.MoveWindow(0, 0, 800, 44, TRUE);
        m_mid.MoveWindow(0, 44, 800, 536, TRUE);
        m_top.ShowWindow(SW_SHOW);
        m_mid.ShowWindow(SW_SHOW);
        Pump();
    }
    // Finds a direct child of the bar by its exact text, including the double blank in some
    // titles. Hidden buttons are found too.
    HWND Button(const char* text) {
        return ::FindWindowExA(m_top.GetSafeHwnd(), nullptr, "Button", text);
    }
    // A failed assertion here leaves only this helper, and the calling test goes on.
    void ClickBar(const char* text) {
        HWND button = Button(text);
        ASSERT_TRUE(button) << text;
        ::SendMessageA(button, BM_CLICK, 0, 0);
        Pump();
    }
    // The tab control is asked for the tab under the centre of the id's rectangle, so the title
    // comes from what is really laid out there. No tab at that point gives an empty string.
    std::string TabTitle(int id) {
        CSkinTabCtrl& tabs = m_mid.GetTabCtrl();
        CSkinTabCtrlBtn* tab = tabs.HitTest(tabs.GetTabRect(id).CenterPoint());
        return tab ? tab->GetCaption().GetString() : std::string();
    }
    // The cast isn't checked, so id must belong to a CDlgOrderWeb page. An id without a page stays
    // null.
    CDlgOrderWeb* Page(int id) { return static_cast<CDlgOrderWeb*>(m_mid.GetPage(id)); }
    // A page of its own, loaded at address.
    CDlgOrderWeb* LoadedPage(const char* address) {
        // Returns null when the window can't be created, so callers assert on the result. The wait
        // ends after three seconds at the latest, and its outcome isn't looked at here.
        auto* page = new CDlgOrderWeb(&m_mid);
        if (!page->Create(IDD_ORDER_WEB, &m_mid)) return nullptr;
        page->Navigate(address);
        // The page has to be told its own id, which exists only once the tab is added. The close
        // button reports this id.
        page->m_tabId = m_mid.AddPage("页", page);
        wintest::WaitFor([&] { return page->View().IsLoaded() == 1; }, 3000, true);
        return page;
    }
    // Asks as the lobby does, through the page window, whereas FirePageNavigation acts as the page
    // navigating by itself. The message is sent, not posted, so the page has handled it when this
    // returns.
    static void Request(CDlgOrderWeb* page, const char* address) {
        page->SendMessage(WM_WEB_PAGE, CMyHtmlView::kPageNavigate,
                          reinterpret_cast<LPARAM>(new CString(address)));
    }

    // Declared first and so destroyed last: the two panes are children of this window, and m_mid
    // holds a pointer to it.
    MainStandIn m_main;
    CDlgTop m_top;
    CDlgMid m_mid;
};

TEST_F(WebPanes, BarButtonsShareOnePageThatTakesTheLastTitle) {
    EXPECT_TRUE(::IsWindowVisible(Button("论  坛")));
    EXPECT_FALSE(::IsWindowVisible(Button("商  城")));
    EXPECT_TRUE(::IsWindowVisible(Button("关闭")));

    ClickBar("论  坛");
    const int id = m_top.GetPageId();
    // -1 stands for no page.
    ASSERT_NE(id, -1);
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 1);
    EXPECT_EQ(TabTitle(id), "论  坛");
    ASSERT_TRUE(Page(id));
    EXPECT_EQ(Page(id)->m_tabId, id);

    ClickBar("帮  助");
    EXPECT_EQ(m_top.GetPageId(), id);
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 1);
    EXPECT_EQ(TabTitle(id), "帮  助");
    ClickBar("帮  助"); // the same address again: only activated
    // Three clicks so far but two navigations, because the repeated address loaded nothing.
    EXPECT_EQ(Navigations(Page(id)),
              (std::vector<std::string>{"http://127.0.0.1/bbs.htm", "http://127.0.0.1/help.htm"}));
    wintest::SavePng(wintest::CaptureWindow(m_main.GetSafeHwnd()),
                     wintest::OutputDir("lobby") + "top-bar-page.png");

    // Closed, the next click makes a new page under a new id.
    m_mid.ClosePage(id);
    Pump();
    EXPECT_EQ(m_mid.GetPage(id), nullptr);
    ClickBar("帮  助");
    const int second = m_top.GetPageId();
    // The id of the closed page isn't given out again here.
    EXPECT_NE(second, id);
    ASSERT_TRUE(Page(second));
    EXPECT_EQ(Navigations(Page(second)), std::vector<std::string>{"http://127.0.0.1/help.htm"});
    EXPECT_EQ(TabTitle(second), "帮  助");
}

TEST_F(WebPanes, PageEventsBecomeCommandsAndAreNotNavigated) {
    CDlgOrderWeb* page = LoadedPage("http://127.0.0.1/main.htm");
    ASSERT_TRUE(page);
    // Drops anything posted while the page was loading.
    m_main.commands.clear();
    page->View().FirePageNavigation(
        "http://127.0.0.1/main.htm?veskgame_on_mainweb_event('0','57')");
    page->View().FirePageNavigation("javascript:veskgame_on_mainweb_event('1','')");
    page->View().FirePageNavigation("http://127.0.0.1/x.htm?veskgame_on_mainweb_event");
    Pump();
    // Three events, two commands: the third has no quoted values, so it yields none, and yet it
    // isn't navigated to either.
    EXPECT_EQ(m_main.commands, (std::vector<std::pair<WPARAM, LPARAM>>{{9, 57}, {11, 0}}));
    EXPECT_EQ(Navigations(page), std::vector<std::string>{"http://127.0.0.1/main.htm"});
    EXPECT_EQ(page->View().GetLocationURL(), "http://127.0.0.1/main.htm");

    // The bar's close button asks the main window to close the page.
    ::SendMessageA(::GetDlgItem(page->GetSafeHwnd(), IDC_WEB_CLOSE), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(m_main.closeRequests, std::vector<LPARAM>{page->m_tabId});
}

// A script request made too early is dropped, not queued: the count stays 0 after the page has
// loaded and rises only with a new request.
TEST_F(WebPanes, ScriptCallsWaitForTheLoadedPage) {
    auto* page = new CDlgOrderWeb(&m_mid);
    ASSERT_TRUE(page->Create(IDD_ORDER_WEB, &m_mid));
    m_mid.AddPage("主  页", page);
    page->Navigate("http://127.0.0.1/main.htm");
    // Still loading: dropped.
    Request(page, "javascript:instro(1,5)");
    EXPECT_EQ(CountKind(page, NavigationRecord::Script), 0);
    // The page's own report of being loaded sets the flag, without waiting for the browser to
    // finish.
    page->View().FirePageNavigation("javascript:loadfinish");
    EXPECT_EQ(page->View().IsLoaded(), 1);
    Request(page, "javascript:instro(1,5)");
    EXPECT_EQ(CountKind(page, NavigationRecord::Script), 1);

    // An address the page cannot show leaves it not loaded until it
    // reports itself loaded.
    page->Navigate("ftp://127.0.0.1/missing");
    wintest::WaitFor([&] { return page->View().GetLocationURL() == "ftp://127.0.0.1/missing"; },
                     3000, true);
    Pump();
    EXPECT_EQ(page->View().IsLoaded(), 0);
    Request(page, "javascript:instro(2,5)");
    // Still 1: the request just made was dropped like the first one.
    EXPECT_EQ(CountKind(page, NavigationRecord::Script), 1);
    page->View().FirePageNavigation("javascript:loadfinish");
    Request(page, "javascript:instro(2,5)");
    EXPECT_EQ(CountKind(page, NavigationRecord::Script), 2);
}

// The rows run one after another on the same page, so their order matters. The first three keep
// the flag because only the query or fragment differs or the address is a script. The last names
// another page and clears it, so a row after it would start from a different state.
TEST_F(WebPanes, OnlyANewPageClearsTheLoadedFlag) {
    CDlgOrderWeb* page = LoadedPage("http://127.0.0.1/main.htm?id=1");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->View().IsLoaded(), 1);
    struct Case {
        const char* address;
        int loaded; // right after the navigation starts
    } cases[] = {
        {"http://127.0.0.1/main.htm?id=2", 1},
        {"http://127.0.0.1/main.htm#part", 1},
        {"javascript:instro(3,1)", 1},
        {"http://127.0.0.1/help.htm", 0},
    };
    for (const Case& c : cases) {
        page->View().FirePageNavigation(c.address);
        // Checked before pumping, since finishing the load could set the flag again.
        EXPECT_EQ(page->View().IsLoaded(), c.loaded) << c.address;
        Pump();
    }
}

// The flag is used up by the first request, which is never navigated to. The second request goes
// through as usual.
TEST_F(WebPanes, SkipNextSwallowsOneRequest) {
    CDlgOrderWeb* page = LoadedPage("http://127.0.0.1/main.htm");
    ASSERT_TRUE(page);
    page->SkipNextNavigation(1);
    Request(page, "http://127.0.0.1/first.htm");
    EXPECT_EQ(page->View().GetSkipNext(), 0);
    Request(page, "http://127.0.0.1/second.htm");
    EXPECT_EQ(Navigations(page), (std::vector<std::string>{"http://127.0.0.1/main.htm",
                                                           "http://127.0.0.1/second.htm"}));
}

TEST_F(WebPanes, RefreshOnlyForPersonalPages) {
    CDlgOrderWeb* plain = LoadedPage("http://127.0.0.1/main.htm");
    CDlgOrderWeb* person = LoadedPage("http://127.0.0.1/person_1.htm");
    ASSERT_TRUE(plain && person);
    // Both pages get the same message, and only the one at person_1.htm acts on it.
    for (CDlgOrderWeb* page : {plain, person})
        page->SendMessage(WM_WEB_PAGE, CMyHtmlView::kPageRefresh, 0);
    EXPECT_EQ(CountKind(plain, NavigationRecord::Refresh), 0);
    EXPECT_EQ(CountKind(person, NavigationRecord::Refresh), 1);
}

// Whether the active tab is the room page decides both panes: on it the left pane is hidden and
// the right one shown, and on any other tab used here it is the reverse. In each pair of hide and
// show buttons, only the one that would change the present state is visible.
TEST_F(WebPanes, RoomPageTabSwitchesThePanes) {
    auto* other = new CWnd;
    other->CreateEx(0, nullptr, "other", WS_CHILD, CRect(0, 0, 10, 10), &m_mid, 0);
    const int otherId = m_mid.AddPage("主  页", other);
    auto* room = new CWnd;
    room->CreateEx(0, nullptr, "room", WS_CHILD, CRect(0, 0, 10, 10), &m_mid, 0);
    // Set before the room page is added, because adding it already switches the panes. The id can
    // be foretold since the first page took 0, and the assertion below confirms it.
    m_main.roomPageId = 1;
    const int roomId = m_mid.AddPage("游戏房间", room);
    ASSERT_EQ(roomId, 1);
    Pump();
    // Allows the right pane's buttons to appear at all. Which of the two shows then follows the
    // pane's state.
    m_mid.SetRightPaneButtons(1);
    auto visible = [&](int id) {
        return ::IsWindowVisible(::GetDlgItem(m_mid.GetSafeHwnd(), id)) != 0;
    };
    EXPECT_EQ(m_main.leftHidden, 1);
    EXPECT_EQ(m_main.rightHidden, 0);
    EXPECT_FALSE(visible(IDC_HIDE_LEFT));
    EXPECT_TRUE(visible(IDC_SHOW_LEFT));
    EXPECT_FALSE(visible(IDC_SHOW_RIGHT));
    EXPECT_TRUE(visible(IDC_HIDE_RIGHT));

    m_mid.ActivatePage(otherId);
    Pump();
    EXPECT_EQ(m_main.leftHidden, 0);
    EXPECT_EQ(m_main.rightHidden, 1);
    EXPECT_TRUE(visible(IDC_HIDE_LEFT));
    EXPECT_FALSE(visible(IDC_SHOW_LEFT));
    EXPECT_TRUE(visible(IDC_SHOW_RIGHT));
    EXPECT_FALSE(visible(IDC_HIDE_RIGHT));

    // The hide buttons work the switches.
    ::SendMessageA(::GetDlgItem(m_mid.GetSafeHwnd(), IDC_HIDE_LEFT), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(m_main.leftHidden, 1);
    EXPECT_TRUE(visible(IDC_SHOW_LEFT));
    // With the right pane's buttons turned off, neither shows, whatever state the pane is in.
    m_mid.SetRightPaneButtons(0);
    EXPECT_FALSE(visible(IDC_SHOW_RIGHT));
    EXPECT_FALSE(visible(IDC_HIDE_RIGHT));
}

// The login window's page and the pop-up browser open their own white
// pages with their host flags; closing the pop-up leaves it on
// "about:blank" and takes the window and the object away.
TEST(WebDialogs, EmbeddedAndPopUpPages) {
    MainStandIn owner;
    // Gives an empty string when nothing was navigated, so the check fails with a message instead
    // of reading past the end.
    auto firstAddress = [](const CBrowserHost& host) {
        std::vector<NavigationRecord> records = host.GetNavigationRecords();
        return records.empty() ? std::string() : records[0].url;
    };
    // The size is compared first because the subtraction would wrap round for a text shorter than
    // the ending.
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    CDlgWeb web(&owner);
    ASSERT_TRUE(web.Create(IDD_WEB, &owner));
    EXPECT_EQ(web.GetHostFlags(), 5u);
    EXPECT_TRUE(endsWith(firstAddress(web), "/106")) << firstAddress(web);

    // Closing the pop-up takes its navigation records away with the object, so its last navigation
    // is read from a log file. An old log is deleted first, and logging is on only while the
    // pop-up lives.
    const std::string log = wintest::OutputDir("lobby") + "browser-close.log";
    ::DeleteFileA(log.c_str());
    ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", log.c_str());
    // Made with new and not deleted here, because closing the window also removes the object.
    auto* browser = new CBrowser(&owner);
    ASSERT_TRUE(browser->Create(IDD_BROWSER, &owner));
    EXPECT_EQ(browser->GetHostFlags(), 132u);
    EXPECT_TRUE(endsWith(firstAddress(*browser), "/103")) << firstAddress(*browser);
    // The handle is kept beforehand, as browser must not be used once the cancel command has been
    // sent.
    const HWND window = browser->GetSafeHwnd();
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", nullptr);
    EXPECT_FALSE(::IsWindow(window));
    const std::vector<std::string> lines = loom::web::ReadStandinLog(log);
    ASSERT_FALSE(lines.empty());
    // A result of 0 from rfind with position 0 means that the line begins with this text.
    EXPECT_EQ(lines.back().rfind("browser\tNavigate\tabout:blank\t", 0), 0u) << lines.back();
}

} // namespace
