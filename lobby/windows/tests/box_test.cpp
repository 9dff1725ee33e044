// The lobby's message box in this process under Xvfb: a box with a link
// (kept as a screenshot), the two-button layout, the countdown, and a link
// part that does not split.
// clang-format off
#include "DlgMes.h"
#include <gdiplus.h>
// clang-format on

#include "MyVeskGameApp.h"
#include "ShowMessageBox.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// BoxEnvironment loads this object's m_skin before the first test and frees it after the last.
CMyVeskGameApp g_app;

class BoxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // GDI+ has to be running before any of its objects is made, so it starts ahead of the
        // skin's loading.
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        std::string skin = std::getenv("VESK_DIST_DIR") ? std::getenv("VESK_DIST_DIR") : "";
        for (char& c : skin)
            if (c == '/') c = '\\';
        g_app.m_skin.Load((skin + "\\Skin\\Style1\\Skin.ini").c_str());
    }
    void TearDown() override {
        // GDI+ objects must be released before GdiplusShutdown, so the skin goes first.
        g_app.m_skin.FreeAll();
        Gdiplus::GdiplusShutdown(m_token);
    }

private:
    ULONG_PTR m_token = 0;
};
// The initializer registers the environment before main runs the tests. GoogleTest takes
// ownership, so the object must not be deleted here.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new BoxEnvironment);

// Runs action on the first visible box of this thread once it shows.
std::function<void(HWND)> g_onBox;
bool g_seen = false;

// Runs from the box's own modal loop every 200 ms until a window shows. The flag is set and the
// timer killed before the action, because the action may pump messages and would otherwise be
// entered again.
void CALLBACK FindBox(HWND, UINT, UINT_PTR id, DWORD) {
    if (g_seen) return;
    for (HWND h : wintest::ThreadWindows(::GetCurrentThreadId())) {
        g_seen = true;
        ::KillTimer(nullptr, id);
        g_onBox(h);
        return;
    }
}

// show blocks until the box closes, so onBox has to close it unless the box ends by itself. The
// KillTimer after it covers a show that returned before any box was found.
int RunBox(const std::function<int()>& show, const std::function<void(HWND)>& onBox) {
    g_seen = false;
    g_onBox = onBox;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &FindBox);
    const int result = show();
    ::KillTimer(nullptr, timer);
    return result;
}

RECT ClientRectOf(HWND child, HWND parent) {
    // Read as two points, the rectangle is mapped from screen to the parent's client coordinates
    // in one call.
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(MessageBox, LinkBoxWithTwoButtons) {
    std::string linkText;
    RECT ok{}, cancel{}, client{};
    const int result = RunBox(
        [] {
            return ShowMessageBox("余额不足，请充值后再进入房间。$立即充值,http://127.0.0.1/pay$",
                                  "提示", 1, 0, 0, 1);
        },
        [&](HWND box) {
            char text[64] = "";
            ::GetWindowTextA(::GetDlgItem(box, CTextPictureWnd::kControlId), text, sizeof(text));
            linkText = text;
            ok = ClientRectOf(::GetDlgItem(box, IDOK), box);
            cancel = ClientRectOf(::GetDlgItem(box, IDCANCEL), box);
            ::GetClientRect(box, &client);
            // The condition never holds, so this just pumps messages for 300 ms and lets the box
            // paint before it is captured.
            wintest::WaitFor([] { return false; }, 300, true);
            wintest::SavePng(wintest::CaptureWindow(box),
                             wintest::OutputDir("lobby") + "box-with-link.png");
            ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("立即充值", linkText);
    // The buttons keep 15 pixels on either side of the middle: in a client area 400 wide, OK ends
    // at 185 and Cancel begins at 215.
    const int centre = client.right / 2;
    EXPECT_EQ(centre - 15, ok.right);
    EXPECT_EQ(centre + 15, cancel.left);
}

TEST(MessageBox, CountdownClosesWithOk) {
    const DWORD start = ::GetTickCount();
    // Starts as true so that the test fails if no box was ever found.
    bool cancelShown = true;
    const int result =
        RunBox([] { return ShowMessageBox("五秒后关闭", "提示", 0, 1, 2, 0); },
               [&](HWND box) { cancelShown = ::IsWindowVisible(::GetDlgItem(box, IDCANCEL)); });
    const DWORD took = ::GetTickCount() - start;
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(cancelShown);
    // The action leaves the box open, so IDOK comes from the countdown of 2 s. The lower bound
    // allows 100 ms of timer slack, the upper one a slow machine.
    EXPECT_GE(took, 1900u);
    EXPECT_LT(took, 6000u);
}

TEST(MessageBox, LinkTextThatDoesNotSplitIsShownWhole) {
    CDlgMes box;
    // A blank stands where the comma between link text and address belongs, so the part stays in
    // the message, dollar signs included, and the link mode drops to 0. The second message has the
    // comma and splits into "t" and the address.
    box.SetMessage("请充值$立即充值 http://127.0.0.1/pay$", "提示", 1);
    EXPECT_EQ(0, box.GetLinkMode());
    EXPECT_EQ("请充值$立即充值 http://127.0.0.1/pay$", box.GetDisplayText().Str());
    CDlgMes link;
    link.SetMessage("m$t,file:///c:/x.exe$", "提示", 1);
    EXPECT_EQ(1, link.GetLinkMode());
    EXPECT_EQ("file:///c:/x.exe", link.GetLinkAddress().Str());
}

} // namespace
