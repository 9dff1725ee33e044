// The skinned frame in real windows under Xvfb: hit test through the
// window, caption buttons after a resize, messages handed on, the caption
// repainted by a new title, a skin with missing pieces, the buttons'
// commands, and what a skinned dialog looks like.
#include "DSkinWin.h"
#include "DC.h"
#include "SkinRes.h"
#include "SkinTestFiles.h"
#include "SubclassWndMap.h"
#include "WindowTest.h"
#include "Wnd.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <string>

namespace {

// Longer than the short title each panel is created with, so switching to it changes caption
// pixels that a test can count.
const char kTitle[] = "斗地主游戏大厅 - 新手房间";
const char kShortTitle[] = "大厅";

// Not owned here. The fixture sets it after loading the skin and clears it before freeing the
// skin; while it is null PanelProc paints only the plain background.
CSkinRes* g_paintSkin = nullptr;
int g_activations = 0;

// A dialog-like window whose client area shows the skin's panels.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // Only the test's own activation (marked by its "previous window"):
        // the system may activate the window too while tests run beside it.
        if (reinterpret_cast<HWND>(lParam) == ::GetDesktopWindow()) ++g_activations;
        // Leaves the switch instead of returning, so the default activation handling still runs.
        break;
    // Claims the background as erased, which holds because WM_PAINT fills the whole client area
    // itself before it draws any piece.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        CDC dc(hdc);
        dc.FillSolidRect(&client, RGB(232, 241, 252));
        if (g_paintSkin) {
            g_paintSkin->DrawFrame(&dc, RECT{0, 0, client.right, 32}, 2);
            g_paintSkin->DrawLogo(&dc, 8, 0);
            g_paintSkin->DrawFrame(&dc, RECT{10, 44, client.right / 2 - 5, client.bottom - 10}, 1);
            g_paintSkin->DrawFrame(&dc, RECT{client.right / 2 + 5, 44, client.right - 10, 68}, 5);
            g_paintSkin->DrawFrame(
                &dc, RECT{client.right / 2 + 5, 72, client.right - 10, client.bottom - 60}, 3);
            // The login buttons, as the login dialog shows them.
            Gdiplus::Graphics graphics(hdc);
            int x = client.right / 2 + 15;
            for (Gdiplus::Image* image :
                 {g_paintSkin->GetStartPng1(), g_paintSkin->GetExitPng1()}) {
                // A missing picture is skipped before x moves on, so the next button takes its
                // place and leaves no gap.
                if (!image) continue;
                graphics.DrawImage(image, x, client.bottom - 45,
                                   static_cast<int>(image->GetWidth()),
                                   static_cast<int>(image->GetHeight()));
                // The step is fixed and does not follow the picture's width, so pictures wider
                // than 90 would overlap.
                x += 90;
            }
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// The window is created hidden: the caller installs the frame first and shows it afterwards. The
// caller also has to destroy it. The class is registered on the first call and reused by later
// ones.
HWND MakePanel(bool sizable, int x = 100, int y = 100, int width = 400, int height = 300) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PanelProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "VeskSkinPanel";
        // Takes the result of the registration, so a failed attempt is repeated by the next call.
        registered = ::RegisterClassA(&wc) != 0;
    }
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The thick frame is the only difference between the two kinds of window, and so what the
    // sizing tests turn on.
    if (sizable) style |= WS_THICKFRAME;
    return ::CreateWindowExA(0, "VeskSkinPanel", kShortTitle, style, x, y, width, height, nullptr,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// Handles what is already queued for this thread's windows and returns as soon as the queue is
// empty; it does not wait for later messages.
void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Asks through the window's own message path, so the installed frame answers as it would for the
// real mouse. WM_NCHITTEST takes screen coordinates, hence the window's position is added.
LRESULT HitAt(HWND hwnd, int x, int y) { // x, y relative to the window
    RECT r;
    ::GetWindowRect(hwnd, &r);
    // Each coordinate is cut to 16 bits. With r.left = -700 and x = 1 the sum -699 travels as
    // 64837, and the receiver gets -699 back only if it reads the word as signed.
    return ::SendMessageA(hwnd, WM_NCHITTEST, 0,
                          MAKELPARAM(static_cast<WORD>(r.left + x), static_cast<WORD>(r.top + y)));
}

// The skin is loaded once for the suite, while each test gets a fresh frame object and window.
// TearDown destroys the window before the fixture's members go, so the frame object outlives the
// window it is installed on.
class SkinnedFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_skin = new CSkinRes;
        // The result is only stored here. SetUp asserts it for each test, and a fatal failure
        // there keeps the test body from running without a skin.
        s_loaded = s_skin->Load((skintest::GeneratedSkinFolder() + "Skin.ini").c_str());
        g_paintSkin = s_skin;
    }
    static void TearDownTestSuite() {
        // Cleared before the skin is freed, so that a late paint cannot draw with deleted
        // pictures.
        g_paintSkin = nullptr;
        s_skin->FreeAll();
        delete s_skin;
        s_skin = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_loaded, 1); }
    void TearDown() override {
        // A test may have closed its window already, as the one for the close button does; the
        // handle is then still set but no longer names a window.
        if (m_window && ::IsWindow(m_window)) ::DestroyWindow(m_window);
        Pump();
    }
    // The order matters: the frame gets its skin, then is installed, and only then is the window
    // shown, so its first visible state is the skinned one. Pump then clears the messages that
    // showing it left behind.
    HWND Open(bool sizable, int x = 100, int y = 100) {
        m_window = MakePanel(sizable, x, y);
        m_frame.SetSkin(s_skin);
        // A non-fatal check, because the fatal kind returns without a value and cannot be used in
        // a function that returns a handle.
        EXPECT_EQ(m_frame.Install(CWnd::FromHandle(m_window)), 1);
        ::ShowWindow(m_window, SW_SHOWNORMAL);
        ::UpdateWindow(m_window);
        Pump();
        return m_window;
    }

    static CSkinRes* s_skin;
    static int s_loaded;
    HWND m_window = nullptr;
    CDSkinWin m_frame;
};

CSkinRes* SkinnedFrame::s_skin = nullptr;
int SkinnedFrame::s_loaded = 0;

TEST_F(SkinnedFrame, ClientAreaFollowsTheSkinsBorders) {
    HWND w = Open(false);
    RECT client;
    ::GetClientRect(w, &client);
    // MakePanel's default size is 400 by 300. With borders of 6 and 30, for example, the client
    // area would be 364 wide.
    EXPECT_EQ(client.right, 400 - s_skin->GetBorderLeft() - s_skin->GetBorderRight());
    EXPECT_EQ(client.bottom, 300 - s_skin->GetTitleHeight() - s_skin->GetBorderBottom());
}

TEST_F(SkinnedFrame, FixedSizeWindowNeverAnswersASizingCode) {
    HWND w = Open(false);
    for (int x = 0; x < 400; x += 3) {
        for (int y : {0, 2, 4, 150, 297, 299}) {
            const LRESULT code = HitAt(w, x, y);
            // The eight sizing codes are consecutive, HTLEFT = 10 to HTBOTTOMRIGHT = 17, so one
            // range check covers them all. The rows lie at the top, in the middle and at the
            // bottom.
            EXPECT_TRUE(code < HTLEFT || code > HTBOTTOMRIGHT) << x << "," << y << " gave " << code;
        }
    }
    EXPECT_EQ(HitAt(w, 200, 15), HTCAPTION);
    EXPECT_EQ(HitAt(w, 200, 150), HTCLIENT);
}

TEST_F(SkinnedFrame, SizableWindowLeftOfThePrimaryMonitorHitTestsAlike) {
    // At x = -700 the screen coordinates of the whole 400 wide window are negative, which
    // exercises the sign handling of the packed position.
    HWND w = Open(true, -700, 100);
    EXPECT_EQ(HitAt(w, 1, 150), HTLEFT);
    EXPECT_EQ(HitAt(w, 398, 150), HTRIGHT);
    EXPECT_EQ(HitAt(w, 200, 298), HTBOTTOM);
    EXPECT_EQ(HitAt(w, 200, 15), HTCAPTION);
    // The rectangle is relative to the window, not to the client area or the screen, so it can go
    // straight into HitAt.
    const CRect close = m_frame.GetButtonRect(0);
    EXPECT_EQ(HitAt(w, close.left + 2, close.top + 2), HTCLOSE);
}

TEST_F(SkinnedFrame, CaptionButtonsFollowTheWindowsWidth) {
    HWND w = Open(true);
    // The button's bitmap is a strip of four equal cells, and one cell is as wide as the button on
    // the caption.
    const int cell = s_skin->GetBtnClose()->GetBitmapWidth() / 4;
    EXPECT_EQ(m_frame.GetButtonRect(0).right, 400 - s_skin->GetBorderRight());
    ::MoveWindow(w, 100, 100, 520, 300, TRUE);
    Pump();
    const CRect close = m_frame.GetButtonRect(0);
    EXPECT_EQ(close.right, 520 - s_skin->GetBorderRight());
    EXPECT_EQ(close.Width(), cell);
    // Buttons are counted from the right, so index 2 ends two cells left of the close button's
    // right edge. With a border of 30 and cells of 16 that is 520 - 30 - 32 = 458.
    EXPECT_EQ(m_frame.GetButtonRect(2).right, 520 - s_skin->GetBorderRight() - 2 * cell);
    EXPECT_EQ(HitAt(w, close.left + 1, close.top + 1), HTCLOSE);
}

TEST_F(SkinnedFrame, ActivationReachesTheDialog) {
    HWND w = Open(false);
    // Opening the window may already have activated it, so counting starts here. Exactly one is
    // expected below: the frame must neither swallow the message nor hand it on twice.
    g_activations = 0;
    ::SendMessageA(w, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(::GetDesktopWindow()));
    EXPECT_EQ(g_activations, 1);
}

TEST_F(SkinnedFrame, NewTitleIsPaintedAtOnce) {
    HWND w = Open(false);
    const wintest::Image before = wintest::CaptureWindow(w);
    // Setting the text of a window of the same thread is handled before the call returns. With no
    // Pump before the next capture, the repaint has to happen inside this call.
    ASSERT_TRUE(::SetWindowTextA(w, kTitle));
    const wintest::Image after = wintest::CaptureWindow(w); // no message handled in between
    int changed = 0;
    for (int y = 0; y < s_skin->GetTitleHeight(); ++y) {
        for (int x = 60; x < 200; ++x)
            changed += before.At(x, y) != after.At(x, y);
    }
    // With a title height of 30 the compared band holds 140 * 30 = 4200 pixels, so about one in a
    // hundred has to change: enough to rule out a few stray pixels without depending on the font.
    EXPECT_GT(changed, 40);
}

TEST_F(SkinnedFrame, ButtonsMaximiseRestoreAndClose) {
    HWND w = Open(true);
    ::SendMessageA(w, WM_NCLBUTTONUP, HTMAXBUTTON, 0);
    // The frame's own state is checked at once, while the window's zoomed state is given time to
    // follow.
    EXPECT_EQ(m_frame.GetWindowState(), 1);
    EXPECT_TRUE(wintest::WaitFor([&] { return ::IsZoomed(w) != FALSE; }, 3000, true));
    EXPECT_EQ(HitAt(w, 1, 150), HTCLIENT); // a maximised window does not size
    ::SendMessageA(w, WM_NCLBUTTONUP, HTMAXBUTTON, 0);
    EXPECT_EQ(m_frame.GetWindowState(), 0);
    EXPECT_TRUE(wintest::WaitFor([&] { return ::IsZoomed(w) == FALSE; }, 3000, true));
    ::SendMessageA(w, WM_NCLBUTTONUP, HTCLOSE, 0);
    EXPECT_FALSE(::IsWindow(w));
    // The closed window must also leave the hook map, since the system can give the same handle
    // value to a later window.
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(w), nullptr);
}

TEST(SkinnedFrameWithoutPieces, PaintsAndHitTestsAfterAStoppedLoad) {
    // Two kinds of incomplete skin go through the same steps: one whose load stopped at an empty
    // required key, and one that was never loaded. The frame has to cope with null pieces in both.
    const std::string folder = skintest::CopyOfSkin("nopieces");
    skintest::SetKey(folder, "dialog", "dlg_borderbm", "");
    CSkinRes partial;
    ASSERT_EQ(partial.Load((folder + "Skin.ini").c_str()), 0);
    CSkinRes empty;
    for (CSkinRes* skin : {&partial, &empty}) {
        HWND w = MakePanel(true);
        // A new frame for each skin; its window is destroyed and the queue emptied before it goes
        // out of scope.
        CDSkinWin frame;
        frame.SetSkin(skin);
        ASSERT_EQ(frame.Install(CWnd::FromHandle(w)), 1);
        ::ShowWindow(w, SW_SHOWNORMAL);
        ::RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        ::SetWindowTextA(w, kTitle);
        ::MoveWindow(w, 90, 90, 300, 200, TRUE);
        Pump();
        EXPECT_EQ(HitAt(w, 150, 100), HTCLIENT);
        EXPECT_EQ(HitAt(w, 150, 15), HTCAPTION);
        ::DestroyWindow(w);
        Pump();
    }
    // Freed only after both windows are gone, so no frame can still paint with these pieces.
    partial.FreeAll();
}

int Bluish(const wintest::Image& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = image.At(x, y);
            // The bytes are widened to int before the sum, so nothing wraps: white needs 255 > 315
            // and fails, while RGB(40, 90, 200) passes with 200 > 100.
            count += GetBValue(c) > 150 && GetBValue(c) > GetRValue(c) + 60;
        }
    return count;
}

// The title's text: white while the dialog is active, a light grey-blue while
// a window of a test running beside this one holds the activation.
int TitleLight(const wintest::Image& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = image.At(x, y);
            // The limits rise from red to blue, so a tone such as RGB(190, 200, 220) counts as
            // well as white, while a strong blue fails on its red part.
            count += GetRValue(c) > 180 && GetGValue(c) > 190 && GetBValue(c) > 210;
        }
    return count;
}

TEST_F(SkinnedFrame, SkinnedDialogLooksFinished) {
    HWND w = Open(false);
    ::SetWindowTextA(w, kTitle);
    ::RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    Pump();
    const wintest::Image shot = wintest::CaptureWindow(w);
    // Fatal, because the checks below read fixed positions up to column 399.
    ASSERT_EQ(shot.width, 400);
    // Saved before the colour checks, so a failing run leaves its picture too.
    wintest::SavePng(shot, wintest::OutputDir("skin") + "skinned_dialog.png");
    const int T = s_skin->GetTitleHeight();
    // A blue caption across the top, with light title text on its left.
    EXPECT_GT(Bluish(shot, 10, 3, 390, T - 2), 380 * (T - 5) / 2);
    EXPECT_GT(TitleLight(shot, s_skin->GetBorderLeft(), 4, 200, T - 4), 60);
    // The red close button at its place.
    const CRect close = m_frame.GetButtonRect(0);
    int red = 0;
    for (int y = close.top; y < close.bottom; ++y)
        for (int x = close.left; x < close.right; ++x) {
            const COLORREF c = shot.At(x, y);
            red += GetRValue(c) > 150 && GetGValue(c) < 120;
        }
    // Only a third has to be red, which leaves room for the cross and the edges. For a button of
    // 16 by 18 that means more than 96 of 288 pixels.
    EXPECT_GT(red, close.Width() * close.Height() / 3);
    // Dark-blue borders at both sides and at the bottom.
    for (const CPoint& p : {CPoint(0, 150), CPoint(399, 150), CPoint(200, 299)}) {
        const COLORREF c = shot.At(p.x, p.y);
        EXPECT_LT(GetRValue(c), 60) << p.x << "," << p.y;
        EXPECT_GT(GetBValue(c), 80) << p.x << "," << p.y;
    }
}

} // namespace
