// The card game's web page pane (CExplorer) and Flash pane
// (CShockwaveflash) in real windows, over the stand-ins, with the movie of
// the installation folder.
#include "Explorer.h"
#include "Loomframe.h"
#include "Shockwaveflash.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

// Ends in a backslash, so that callers can append a relative path directly.
std::string DistFolder() {
    return testenv::InstalledFolder() + "\\";
}

// Notes its before-navigate and document-complete handling.
class CNotedExplorer : public CExplorer {
public:
    using CExplorer::CExplorer;
    // Holds both kinds of event in one list, so that a test can check their order as well as their
    // number.
    std::vector<std::string> log;
    void OnBeforeNavigate(const char* url) override { log.push_back("before " + std::string(url)); }
    void OnDocumentComplete(const char* url) override {
        // The base handling runs first, so an entry in the log means that it has already returned.
        CExplorer::OnDocumentComplete(url);
        log.push_back("document " + std::string(url));
    }
};

class ExplorerTest : public ::testing::Test {
protected:
    // The panel comes first because the pane needs it as its parent. A failed ASSERT here keeps
    // the test body from running on windows that do not exist.
    void SetUp() override {
        ASSERT_TRUE(panel.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE,
                                   CRect(30, 30, 430, 330), nullptr, 0));
        ASSERT_TRUE(pane.Create(CExplorer::IDD, &panel));
        pane.ShowWindow(SW_SHOWNOACTIVATE);
    }
    CWnd panel;
    // Declared after the panel and therefore destroyed before it, child before parent.
    CNotedExplorer pane{nullptr};
};

TEST_F(ExplorerTest, OpensItsPageAndMarksTheDocumentComplete) {
    EXPECT_TRUE(pane.GetStyle() & WS_CHILD);
    EXPECT_EQ(pane.GetParent(), &panel);
    EXPECT_FALSE(pane.IsDocumentComplete()); // the page completes from the message queue
    ASSERT_TRUE(wintest::WaitFor([&] { return pane.IsDocumentComplete(); }, 3000, true));
    std::string page = pane.GetLocationURL().GetString();
    EXPECT_EQ(page.substr(0, 6), "res://");
    EXPECT_EQ(page.substr(page.size() - 4), "/108");
    // The browser covers the pane.
    RECT client, browser = wintest::RectIn(pane.GetBrowserWindow(), pane.GetSafeHwnd());
    pane.GetClientRect(&client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(browser.right - browser.left, client.right);
    EXPECT_EQ(browser.bottom - browser.top, client.bottom);
}

TEST_F(ExplorerTest, NavigatesWithoutFlagsHeadersOrPostData) {
    // The opening page must be complete before the log is cleared; otherwise its late events would
    // count among the two awaited below.
    ASSERT_TRUE(wintest::WaitFor([&] { return pane.IsDocumentComplete(); }, 3000, true));
    pane.log.clear();
    pane.MoveWindow(2, 0, 396, 168);
    pane.Navigate("http://127.0.0.1:9/ad.html", 0, nullptr, nullptr, nullptr, 0);
    auto records = pane.GetNavigationRecords();
    ASSERT_FALSE(records.empty());
    // The last record belongs to the Navigate call above; the opening page may have left earlier
    // ones.
    const loom::web::NavigationRecord& r = records.back();
    EXPECT_EQ(r.url, "http://127.0.0.1:9/ad.html");
    EXPECT_EQ(r.flags, 0u);
    // The null target, headers and post data passed to Navigate show up in the record as empty
    // strings.
    EXPECT_EQ(r.target, "");
    EXPECT_EQ(r.headers, "");
    EXPECT_EQ(r.body, "");
    ASSERT_TRUE(wintest::WaitFor([&] { return pane.log.size() == 2; }, 3000, true));
    EXPECT_EQ(pane.log, (std::vector<std::string>{"before http://127.0.0.1:9/ad.html",
                                                  "document http://127.0.0.1:9/ad.html"}));
    ::UpdateWindow(pane.GetSafeHwnd());
    wintest::SavePng(wintest::CaptureWindow(pane.GetSafeHwnd()),
                     wintest::OutputDir("web") + "explorer_pane.png");
}

TEST_F(ExplorerTest, ThePageCannotCloseThePaneNorOpenAMenu) {
    HWND browser = pane.GetBrowserWindow();
    // PreTranslateMessage is called directly here. TRUE means that the message is used up and will
    // not be dispatched to the browser.
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}) {
        MSG msg{browser, message, 0, MAKELPARAM(5, 5), 0, {0, 0}};
        EXPECT_TRUE(pane.PreTranslateMessage(&msg)) << message;
    }
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        MSG msg{browser, WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(pane.PreTranslateMessage(&msg)) << key;
    }
    // Escape and Enter through the message loop leave the pane open.
    ::SetFocus(browser);
    // Posted, not sent, so that the keys take the way through the message queue that real key
    // presses take.
    wintest::PostKey(browser, VK_ESCAPE);
    wintest::PostKey(browser, VK_RETURN);
    // The condition is never true, so this spends the whole 100 ms handling messages; its result
    // means nothing.
    wintest::WaitFor([] { return false; }, 100, true);
    EXPECT_TRUE(pane.IsWindowVisible());
}

// The table's side of the Flash pane: its FSCommand handler in the map.
class CTable : public CWnd {
public:
    // One entry for each command, as "command|argument"; an empty argument leaves the bar at the
    // end, as in "return|".
    std::vector<std::string> commands;
    void OnFlashCommand(const char* command, const char* argument) {
        commands.push_back(std::string(command) + "|" + argument);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTable, CWnd)
    ON_EVENT(CTable, 1054, 0x96, &CTable::OnFlashCommand, VTS_BSTR VTS_BSTR)
END_MESSAGE_MAP()
// clang-format on

TEST(FlashPaneTest, ShowsTheGroupMovieWithItsTextsAndSendsItsCommands) {
    CTable table;
    ASSERT_TRUE(table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1144, 720),
                               nullptr, 0));
    // Made from its run-time class, as the table makes it.
    EXPECT_STREQ(RUNTIME_CLASS(CShockwaveflash)->m_lpszClassName, "CShockwaveflash");
    // CreateObject returns the base class pointer and static_cast does not check it, hence the
    // look at the class name above. The test owns the object and deletes it at the end.
    auto* pane = static_cast<CShockwaveflash*>(RUNTIME_CLASS(CShockwaveflash)->CreateObject());
    ASSERT_NE(pane, nullptr);
    // The id 1054 and the parent must match the ON_EVENT entry of CTable; with another id its
    // handler would not get the movie's commands.
    ASSERT_TRUE(pane->Create("FLASH", "flash", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1144, 720),
                             &table, 1054));
    std::string movie = DistFolder() + "qtz\\flash\\group.swf";
    pane->SetMovie(movie.c_str());
    EXPECT_STREQ(pane->GetMovie(), movie.c_str());
    pane->CallFunction("<invoke name=\"trundleText\" returntype=\"xml\"><arguments><string>"
                       "欢迎参加今晚的比赛,2</string></arguments></invoke>");
    pane->Play();
    pane->SetMenu(FALSE);
    EXPECT_TRUE(pane->GetPlaying());
    EXPECT_FALSE(pane->GetMenu());
    // As the table asks: the count, then (W - 200) / 2 - 96 and H - 200.
    EXPECT_STREQ(pane->CallFunction("<invoke name=\"setText\" returntype=\"xml\"><arguments>"
                                    "<string>5,376,520</string></arguments></invoke>"),
                 "<undefined/>");

    ::UpdateWindow(pane->GetSafeHwnd());
    wintest::Image shot = wintest::CaptureWindow(pane->GetSafeHwnd());
    wintest::SavePng(shot, wintest::OutputDir("web") + "flash_pane.png");
    int white = 0, yellow = 0;
    // The search starts at the position given to setText: (1144 - 200) / 2 - 96 = 376 and 720 -
    // 200 = 520. Only pure white counts, so the blended edges of the letters do not.
    for (int y = 520; y < 540; ++y)
        for (int x = 376; x < 560; ++x)
            white += shot.At(x, y) == RGB(255, 255, 255);
    for (int y = 8; y < 30; ++y)
        for (int x = 300; x < 850; ++x)
            yellow += shot.At(x, y) == RGB(255, 255, 0);
    // The limits are far below the areas searched, 20 * 184 = 3680 and 22 * 550 = 12100 pixels.
    // They prove that text is there without depending on the exact shapes of the font.
    EXPECT_GT(white, 30);  // "当前排队人数：5"
    EXPECT_GT(yellow, 30); // the notice

    // The button for going back is a child window of the pane with id 1, so it can be clicked
    // without knowing its position.
    HWND back = ::GetDlgItem(pane->GetSafeHwnd(), 1);
    char label[32] = {};
    ::GetWindowTextA(back, label, sizeof label);
    EXPECT_STREQ(label, "返回大厅");
    ::SendMessageA(back, BM_CLICK, 0, 0);
    ::SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 300));
    // Both messages were sent, not posted, so the commands are expected here without a wait, in
    // the order of the two actions.
    EXPECT_EQ(table.commands, (std::vector<std::string>{"return|", "press|press"}));

    pane->Stop();
    EXPECT_FALSE(pane->GetPlaying());
    // The window goes while its C++ object and its parent still exist; only then is the object
    // deleted.
    pane->DestroyWindow();
    delete pane;
}

} // namespace
