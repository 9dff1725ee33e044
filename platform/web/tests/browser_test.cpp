// The browser stand-in through its hosts: the events of a navigation and
// their order, cancelling, the recorded calls, script addresses, history,
// the page's own navigations, host flags and the dialog host.
#include "DHtmlDialog.h"
#include "HtmlView.h"
#include "Loomframe.h"
#include "WindowTest.h"
#include "web_test_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using loom::web::NavigationRecord;

namespace {

// A view that logs its events and cancels addresses holding "blocked".
class CLoggingView : public CHtmlView {
public:
    // Entries stand in order of arrival, each a word for the event and the address. Tests compare
    // them as whole strings, so a change to the wording here must be made in the expectations too.
    std::vector<std::string> log;
    // Handed back on each navigation error: FALSE lets the error page complete, TRUE suppresses
    // it.
    BOOL cancelErrors = FALSE;

    void OnBeforeNavigate2(const char* url, DWORD, const char*, const std::string& postData,
                           const char*, BOOL* cancel) override {
        log.push_back(std::string("before ") + url);
        // The search is case-sensitive and covers the whole address, so the word also cancels when
        // it stands in a query or in the text of a script address.
        if (strstr(url, "blocked")) *cancel = TRUE;
    }
    void OnNavigateComplete2(const char* url) override {
        log.push_back(std::string("complete ") + url);
    }
    void OnDocumentComplete(const char* url) override {
        log.push_back(std::string("document ") + url);
    }
    void OnNavigateError(const char* url, const char*, DWORD, BOOL* cancel) override {
        log.push_back(std::string("error ") + url);
        *cancel = cancelErrors;
    }
};

// gtest builds a new fixture for each test, so the log, the history and the navigation records
// start empty every time.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "browser test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(40, 40, 480, 300), nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200),
                                &frame, 10299));
    }

    // Pumps messages until the log holds entry (true) or a second passes.
    bool WaitForLog(const std::string& entry) {
        return wintest::WaitFor(
            [&] {
                // Entries are matched whole and stay in the log, so one left from earlier ends the
                // wait at once. Clear the log before waiting for an address that has already
                // completed.
                for (const std::string& e : view.log)
                    if (e == entry) return true;
                return false;
            },
            3000, true);
    }
    // Lets queued completions run: waits for a marker navigation of its own.
    void Settle() {
        // Completions come through the message queue, so once the marker's last event is in, those
        // queued before it have had their turn. The marker leaves three log entries and one record
        // of its own, which tests must count in.
        view.Navigate("http://127.0.0.1/settle");
        ASSERT_TRUE(WaitForLog("document http://127.0.0.1/settle"));
    }

    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view is a child window of the frame.
    CWnd frame;
    CLoggingView view;
};

TEST_F(BrowserTest, NavigationEventsComeInOrderByKindOfAddress) {
    // The events are the complete log expected for the address, in order. The last one is also
    // what the test waits for.
    struct Case {
        const char* url;
        std::vector<std::string> events;
    } cases[] = {
        {"http://127.0.0.1/a.html",
         {"before http://127.0.0.1/a.html", "complete http://127.0.0.1/a.html",
          "document http://127.0.0.1/a.html"}},
        {"https://127.0.0.1/b?x=1#top",
         {"before https://127.0.0.1/b?x=1#top", "complete https://127.0.0.1/b?x=1#top",
          "document https://127.0.0.1/b?x=1#top"}},
        {"file:///C:/x.html",
         {"before file:///C:/x.html", "error file:///C:/x.html", "complete file:///C:/x.html",
          "document file:///C:/x.html"}},
        {"nonsense",
         {"before nonsense", "error nonsense", "complete nonsense", "document nonsense"}},
    };
    for (const Case& c : cases) {
        // The whole log is compared with one case's events, so nothing of the case before may
        // remain.
        view.log.clear();
        view.Navigate(c.url);
        ASSERT_EQ(view.log.size(), 1u) << c.url; // only before-navigate inside the call
        // The document event closes a failed navigation as well, so waiting for it means that the
        // earlier events have been logged.
        ASSERT_TRUE(WaitForLog(c.events.back())) << c.url;
        EXPECT_EQ(view.log, c.events) << c.url;
        // The location is the address asked for even after an error: for "nonsense" it reads
        // "nonsense", not the address of some error page.
        EXPECT_STREQ(view.GetLocationURL(), c.url);
    }
}

TEST_F(BrowserTest, CancelledErrorShowsNoPage) {
    view.cancelErrors = TRUE;
    view.Navigate("ftp://127.0.0.1/x");
    ASSERT_TRUE(WaitForLog("error ftp://127.0.0.1/x"));
    // An event that must not come cannot be waited for. The marker navigation gives it time to
    // turn up, and the comparison below then shows the error followed directly by the marker's
    // events.
    Settle();
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "before ftp://127.0.0.1/x", "error ftp://127.0.0.1/x",
                            "before http://127.0.0.1/settle", "complete http://127.0.0.1/settle",
                            "document http://127.0.0.1/settle"}));
}

TEST_F(BrowserTest, CancelledNavigationGoesNowhereAndIsNotRecorded) {
    view.Navigate("http://127.0.0.1/first");
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/first"));
    view.Navigate("http://127.0.0.1/blocked");
    // Read without pumping messages: a cancelled navigation must leave the location alone already
    // when the call returns.
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/first");
    Settle();
    for (const std::string& e : view.log)
        EXPECT_NE(e, "complete http://127.0.0.1/blocked");
    auto records = view.GetNavigationRecords();
    // Three navigations were asked for, and only the first and the marker are recorded; the
    // cancelled one takes no place between them.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].url, "http://127.0.0.1/first");
    EXPECT_EQ(records[1].url, "http://127.0.0.1/settle");
}

TEST_F(BrowserTest, NavigateIsRecordedWithFlagsHeadersAndBody) {
    // The text holds a zero byte in its middle: 34 bytes stand before it and 4 after, 39 in all.
    // The length is passed as sizeof less the closing zero, since a string function would stop at
    // 34.
    const char body[] = "membername=a%20b&memberpassword=9f\0tail";
    view.Navigate("http://127.0.0.1/login", 4, "_self",
                  "Content-Type: application/x-www-form-urlencoded\r\n", body, sizeof body - 1);
    view.Navigate("http://127.0.0.1/plain");
    // No wait is needed here, because a navigation is recorded inside the call that makes it.
    auto records = view.GetNavigationRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, NavigationRecord::Navigate);
    EXPECT_EQ(records[0].flags, 4u);
    EXPECT_EQ(records[0].target, "_self");
    EXPECT_EQ(records[0].headers, "Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(records[0].body, std::string(body, sizeof body - 1)); // the zero byte kept
    EXPECT_FALSE(records[0].fromPage);
    // The second navigation gave only an address, so nothing of the first one's body or headers
    // may be carried over.
    EXPECT_EQ(records[1].body, "");
    EXPECT_EQ(records[1].headers, "");
}

TEST_F(BrowserTest, ScriptAddressesAreRecordedNotRun) {
    view.Navigate("http://127.0.0.1/page");
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/page"));
    view.log.clear();
    view.Navigate("javascript:instro(1,57)");
    // Mixed case shows that the event is raised for the scheme in any spelling. The word "blocked"
    // makes the view cancel this one.
    view.Navigate("JavaScript:blocked()");
    Settle();
    EXPECT_EQ(view.log[0], "before javascript:instro(1,57)");
    EXPECT_EQ(view.log[1], "before JavaScript:blocked()");
    EXPECT_EQ(view.log[2], "before http://127.0.0.1/settle"); // nothing completed between
    auto records = view.GetNavigationRecords();
    // The page, the first script and the marker. The cancelled script is logged as an event but
    // leaves no record.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].kind, NavigationRecord::Script);
    EXPECT_EQ(records[1].url, "javascript:instro(1,57)");
    // The location never was a script address: back goes to the page.
    view.GoBack();
    // The history holds the page and the marker, so one step back from the marker reaches the
    // page. Had the script been entered, the step would have ended on it.
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/page");
}

TEST_F(BrowserTest, BackAndForwardWalkTheHistory) {
    EXPECT_FALSE(view.GetNavigationRecords().size());
    view.GoBack(); // nothing to go back to
    for (const char* url : {"http://127.0.0.1/1", "http://127.0.0.1/2", "http://127.0.0.1/3"})
        view.Navigate(url);
    // From here the history is 1, 2, 3 with the place at 3. GoBack and GoForward move the location
    // inside the call, so it can be checked without pumping messages.
    view.GoBack();
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/2");
    view.GoBack();
    view.GoBack(); // at the start: stays
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/1");
    view.GoForward();
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/2");
    // A new page drops what lay ahead.
    view.Navigate("http://127.0.0.1/4");
    // The history is now 1, 2, 4 with the place at 4, so there is nothing ahead. If 3 had been
    // kept, this step could have left 4.
    view.GoForward();
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/4");
    view.GoBack();
    EXPECT_STREQ(view.GetLocationURL(), "http://127.0.0.1/2");
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/2"));

    std::vector<std::string> kinds;
    for (const NavigationRecord& r : view.GetNavigationRecords())
        kinds.push_back(std::to_string(r.kind) + " " + r.url.substr(17));
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"0 1", "0 2", "0 3", "2 2", "2 1", "3 2", "0 4", "2 2"}));
}

TEST_F(BrowserTest, StopDropsTheCompletionAndRefreshReloadsTheDocument) {
    view.Navigate("http://127.0.0.1/slow");
    // Called before any message is pumped, while the completion is still waiting in the queue.
    view.Stop();
    Settle();
    for (const std::string& e : view.log) {
        // True when the entry starts with "before". That event was raised inside Navigate, ahead
        // of Stop, so it is the only kind that may name the slow address.
        bool before = e.rfind("before", 0) == 0;
        EXPECT_TRUE(before || e.find("slow") == std::string::npos) << e;
    }
    // The marker's own document event is in the log already and would satisfy the next wait
    // without any refresh.
    view.log.clear();
    view.Refresh();
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/settle"));
    // A refresh raises the document event alone: no before event, so the host gets no chance to
    // cancel, and no complete event.
    EXPECT_EQ(view.log, std::vector<std::string>{"document http://127.0.0.1/settle"});
    auto records = view.GetNavigationRecords();
    EXPECT_EQ(records.back().kind, NavigationRecord::Refresh);
    // The records are Navigate, Stop, Navigate for the marker and Refresh, so Stop stands at index
    // 1.
    EXPECT_EQ(records[1].kind, NavigationRecord::Stop);
}

TEST_F(BrowserTest, PageNavigationsPassTheHostsBeforeNavigate) {
    // The word at the end makes the view cancel this navigation, which shows that the host can
    // refuse what the page starts. It appears in the log but not among the records.
    view.FirePageNavigation("http://127.0.0.1/x?veskgame_on_mainweb_event('0','57')blocked");
    view.FirePageNavigation("http://127.0.0.1/next");
    // Another process makes the page navigate the same way.
    std::string url = "javascript:loadfinish";
    // The size counts the closing zero too, as the receiver expects a zero-terminated address.
    COPYDATASTRUCT data{loom::web::kPageNavigationData, static_cast<DWORD>(url.size() + 1),
                        &url[0]};
    EXPECT_TRUE(
        ::SendMessageA(view.GetBrowserWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/next"));
    EXPECT_EQ(view.log[0], "before http://127.0.0.1/x?veskgame_on_mainweb_event('0','57')blocked");
    EXPECT_EQ(view.log[1], "before http://127.0.0.1/next");
    EXPECT_EQ(view.log[2], "before javascript:loadfinish");
    auto records = view.GetNavigationRecords();
    // The second address and the script sent by message; the cancelled first one is missing.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].fromPage);
    EXPECT_EQ(records[1].kind, NavigationRecord::Script);
    EXPECT_TRUE(records[1].fromPage);
}

TEST_F(BrowserTest, TheBrowserFillsTheViewAndShowsTheAddress) {
    view.MoveWindow(0, 0, 420, 120);
    // The view was created 400 by 200, so these sizes show that the browser window follows when
    // its host is resized.
    RECT r = wintest::RectIn(view.GetBrowserWindow(), view.GetSafeHwnd());
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 120);
    view.Navigate("http://127.0.0.1/ad/banner.html");
    ASSERT_TRUE(WaitForLog("document http://127.0.0.1/ad/banner.html"));
    ::UpdateWindow(frame.GetSafeHwnd());
    wintest::Image shot = wintest::CaptureWindow(view.GetSafeHwnd());
    wintest::SavePng(shot, wintest::OutputDir("web") + "browser.png");
    // White page with dark blue text in its first line.
    int blue = 0;
    // Counts ink in rows 4 to 23. White has a blue part of 255 as well, so it is excluded by name;
    // the test for more than 100 then leaves out black and other colours with little blue.
    for (int x = 0; x < shot.width; ++x)
        for (int y = 4; y < 24; ++y)
            if (shot.At(x, y) != RGB(255, 255, 255) && GetBValue(shot.At(x, y)) > 100) ++blue;
    EXPECT_GT(blue, 50);
    EXPECT_EQ(shot.At(shot.width - 10, shot.height - 10), RGB(255, 255, 255));
}

// Logs the events of a dialog that opens its page resource by itself; no test code navigates it.
class CTestHtmlDialog : public CDHtmlDialog {
public:
    CTestHtmlDialog() : CDHtmlDialog(IDD_WEB_TEST, IDR_WEB_TEST_PAGE) {}
    std::vector<std::string> log;
    void OnBeforeNavigate(const char* url) override { log.push_back(std::string("before ") + url); }
    void OnNavigateComplete(const char* url) override {
        log.push_back(std::string("complete ") + url);
    }
    void OnDocumentComplete(const char* url) override {
        log.push_back(std::string("document ") + url);
    }
};

TEST(HtmlDialogTest, OpensItsPageAndTakesHostFlags) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "dialog host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(60, 60, 500, 400), nullptr, 0));
    CTestHtmlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_WEB_TEST, &frame));
    // One navigation without an error makes exactly three entries: before, complete and document.
    // The page's error event is not logged, so a failure has to show in the addresses checked
    // below.
    ASSERT_TRUE(wintest::WaitFor([&] { return dialog.log.size() == 3; }, 3000, true));
    EXPECT_EQ(dialog.log[0].substr(0, 13), "before res://");
    // The address must carry the resource number given to the constructor, after a slash.
    EXPECT_NE(dialog.log[0].find("/" + std::to_string(IDR_WEB_TEST_PAGE)), std::string::npos);
    EXPECT_EQ(dialog.log[2].substr(0, 15), "document res://");

    HWND browser = dialog.GetBrowserWindow();
    // The client rectangle starts at 0, so its right side is its width, and the difference is what
    // the frame takes on both sides together. A vertical scroll bar would be counted too.
    auto borderWidth = [&] {
        RECT window, client;
        ::GetWindowRect(browser, &window);
        ::GetClientRect(browser, &client);
        return (window.right - window.left) - client.right;
    };
    EXPECT_EQ(borderWidth(), 4); // a sunken edge each side
    dialog.SetHostFlags(5);
    EXPECT_EQ(dialog.GetHostFlags(), 5u);
    // The edge goes with 5 and stays away with 132; the only bit the two values share is 4.
    EXPECT_EQ(borderWidth(), 0);
    dialog.SetHostFlags(132);
    EXPECT_EQ(borderWidth(), 0);
    // The edge must come back, so the flags act on the living window each time they are set, not
    // just at its creation.
    dialog.SetHostFlags(0);
    EXPECT_EQ(borderWidth(), 4);
}

} // namespace
