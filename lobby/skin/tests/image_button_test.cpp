// The lobby's image buttons in real windows: which cell shows in which
// state (read back as pixels), the press message before the click, double
// clicks, and the dialog button's skinned background.
#include "ControlTestSupport.h"
#include "LobbySkin.h"
#include "PngButton.h"
#include "PngButton1.h"
#include "SkinRes.h"
#include "WindowTest.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using controltest::Pump;
using controltest::Received;
using controltest::RecordingOwner;

namespace {

constexpr int kButtonId = 1401;
// In cell order: normal, hover, pressed, disabled. No two are alike, so one pixel tells which cell
// was painted.
const COLORREF kCellColours[4] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220),
                                  RGB(120, 120, 120)};

// A 160 x 40 strip whose four cells are solid colours.
std::unique_ptr<Gdiplus::Bitmap> CellStrip() {
    auto strip = std::make_unique<Gdiplus::Bitmap>(160, 40, PixelFormat32bppARGB);
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < 40; ++y) {
            // Cells are 40 pixels wide: x = 85 gives 85 / 40 = 2, the pressed colour.
            const COLORREF c = kCellColours[x / 40];
            strip->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return strip;
}

// What DrawItem paints for a state, read back from a memory bitmap.
wintest::Image Paint(CButton& button, UINT state) {
    CRect client;
    button.GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made to match the screen and not the memory DC, which starts with a monochrome bitmap and
    // would yield another one.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.GetSafeHwnd();
    item.hDC = dc;
    item.rcItem = client;
    item.itemState = state;
    button.DrawItem(&item);
    ::SelectObject(dc, old);
    // Read and deleted only after the old bitmap is back in the DC, because GDI does not delete a
    // bitmap that is still selected.
    wintest::Image image = wintest::ReadBitmap(bitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return image;
}

class ImageButtons : public ::testing::Test {
protected:
    void SetUp() override { controltest::Skin(); }
    // The 100 x 30 size differs from the test images on purpose, so a resize by SetImage can be
    // seen. A failed assertion leaves only this helper, not the test that called it.
    template <class Button> void Make(Button& button, int x = 20, int y = 20) {
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                  CRect(x, y, x + 100, y + 30), &m_owner, kButtonId));
    }
    // Pumps first so that posted messages arrive, then returns what came since the last call and
    // forgets it.
    std::vector<Received> Presses() {
        Pump();
        std::vector<Received> got;
        for (const Received& r : m_owner.received)
            if (r.message == PngButton::kPressMessage || r.message == WM_COMMAND)
                got.push_back({r.message, r.wParam, 0});
        m_owner.received.clear();
        return got;
    }
    // A member of the fixture, so it outlives the buttons, which are locals of the test bodies.
    RecordingOwner m_owner;
};

TEST_F(ImageButtons, AStripOfFourCellsShowsOneCellPerState) {
    // The button gets a bare pointer and the test keeps the strip, which is declared first so that
    // it goes last.
    auto strip = CellStrip();
    PngButton button;
    Make(button);
    button.SetImage(strip.get());
    const RECT r = wintest::RectIn(button.GetSafeHwnd(), m_owner.GetSafeHwnd());
    EXPECT_EQ(r.left, 20); // keeps its corner
    // A quarter of the strip's 160 pixels; the button was created 100 wide.
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 40);
    struct Case {
        const char* name;
        UINT state;
        bool hover;
        bool enabled;
        int cell;
    };
    // The disabled case hovers as well, which shows that the disabled cell wins over the hover
    // cell.
    const Case cases[] = {{"normal", 0, false, true, 0},
                          {"hover", 0, true, true, 1},
                          {"pressed", ODS_SELECTED, true, true, 2},
                          {"disabled", ODS_DISABLED, true, false, 3}};
    for (const Case& c : cases) {
        // The button learns about hovering from these messages, and it keeps that state between
        // cases, so every case sets it anew.
        button.SendMessage(c.hover ? WM_MOUSEHOVER : WM_MOUSELEAVE, 0, 0);
        button.EnableButton(c.enabled);
        const wintest::Image image = Paint(button, c.state);
        // First, middle and last pixel of a 40 pixel cell; a cut that is off by one would show a
        // neighbour's colour at an edge.
        for (const POINT p : {POINT{0, 0}, POINT{20, 20}, POINT{39, 39}})
            EXPECT_EQ(image.At(p.x, p.y), kCellColours[c.cell]) << c.name << " " << p.x;
    }
}

TEST_F(ImageButtons, TheDialogButtonNeverShowsTheDisabledCell) {
    auto strip = CellStrip();
    CPngButton1 button;
    Make(button);
    button.SetImage(strip.get());
    button.EnableWindow(FALSE);
    // Both the window and the draw state say disabled, and still the normal cell is expected.
    EXPECT_EQ(Paint(button, ODS_DISABLED).At(5, 5), kCellColours[0]);
    // The window is still disabled here, yet the pressed state picks the pressed cell.
    EXPECT_EQ(Paint(button, ODS_SELECTED).At(5, 5), kCellColours[2]);
}

TEST_F(ImageButtons, AMissingImageIsNoImage) {
    PngButton button;
    Make(button);
    button.SetImage(nullptr);
    button.SetImages(nullptr, nullptr, nullptr, nullptr);
    button.SetFillBackground(1);
    button.SetBkColor(RGB(1, 2, 3));
    const wintest::Image image = Paint(button, 0);
    EXPECT_EQ(image.width, 100); // left as it was
    // Stands at x = 150, clear of the first button, which covers 20 to 119.
    CPngButton1 dialogButton;
    Make(dialogButton, 150);
    dialogButton.SetImage(nullptr);
    // The picture is not looked at; painting the pressed state without an image just has to come
    // through.
    Paint(dialogButton, ODS_SELECTED);
}

TEST_F(ImageButtons, SeparateImagesAndACentredCaption) {
    std::unique_ptr<Gdiplus::Bitmap> images[4];
    for (int i = 0; i < 4; ++i) {
        images[i] = std::make_unique<Gdiplus::Bitmap>(60, 30, PixelFormat32bppARGB);
        // Lives for one round only, so drawing on each image is finished before the button uses
        // it.
        Gdiplus::Graphics g(images[i].get());
        const COLORREF c = kCellColours[i];
        g.Clear(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    PngButton button;
    Make(button);
    button.SetImages(images[0].get(), images[1].get(), images[2].get(), images[3].get());
    const RECT r = wintest::RectIn(button.GetSafeHwnd(), m_owner.GetSafeHwnd());
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(Paint(button, ODS_SELECTED).At(30, 15), kCellColours[2]);
    // A white caption centred horizontally, 5 pixels from the top.
    button.SetText("坐下", -1, 5);
    button.SetTextColor(RGB(255, 255, 255));
    button.SetShowText(1);
    // The normal cell underneath is red, so pure white pixels can come from the caption only.
    const wintest::Image image = Paint(button, 0);
    // The starting values lie outside the picture, so the first white pixel replaces all three.
    int top = -1, left = 60, right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.At(x, y) == RGB(255, 255, 255)) {
                if (top < 0) top = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Without any white pixel the bounds mean nothing, so the test stops here.
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 5);
    // Leaves room for the blank rows a font may have above its glyphs.
    EXPECT_LE(top, 8);
    // Compares the two side margins: with left = 18 and right = 43 they are 18 and 59 - 43 = 16, a
    // difference of 2. The slack of 3 covers uneven space inside the glyphs.
    EXPECT_LE(std::abs(left - (59 - right)), 3);
}

TEST_F(ImageButtons, EveryPressIsAnnouncedBeforeItsClick) {
    auto strip = CellStrip();
    PngButton button;
    Make(button);
    button.SetImage(strip.get());
    // The outside point is far beyond the 40 x 40 button, so a release there must not click.
    const LPARAM inside = MAKELPARAM(10, 10), outside = MAKELPARAM(300, 300);
    const Received press{PngButton::kPressMessage, kButtonId, 0};
    const Received click{WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), 0};
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, LPARAM>> input;
        std::vector<Received> expected;
    };
    // The double click expects a single press message but two clicks: the second press arrives as
    // WM_LBUTTONDBLCLK and is listed with its click alone.
    const Case cases[] = {
        {"click", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, inside}}, {press, click}},
        {"released outside", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, outside}}, {press}},
        {"double click",
         {{WM_LBUTTONDOWN, inside},
          {WM_LBUTTONUP, inside},
          {WM_LBUTTONDBLCLK, inside},
          {WM_LBUTTONUP, inside}},
         {press, click, click}},
    };
    for (const Case& c : cases) {
        // Throws away whatever the previous case or the set-up left behind.
        Presses();
        for (const auto& [message, point] : c.input)
            button.SendMessage(message, MK_LBUTTON, point);
        EXPECT_EQ(Presses(), c.expected) << c.name;
    }
}

TEST_F(ImageButtons, TheDialogButtonShowsItsParentsSkinRowsFromItsOwnTop) {
    // A fully transparent strip: only the background shows.
    auto strip = std::make_unique<Gdiplus::Bitmap>(160, 20, PixelFormat32bppARGB);
    CPngButton1 button;
    Make(button, 30, 10);
    // The button becomes 40 x 20, one cell of this strip.
    button.SetImage(strip.get());
    button.m_bkKind = 2;
    const wintest::Image image = Paint(button, 0);

    // The parent's top strip, as the skin draws it over the parent.
    CRect parent;
    m_owner.GetClientRect(&parent);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // As wide as the button but as tall as the parent, because the frame has to be drawn at the
    // parent's full height for its rows to compare.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, parent.Height());
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    CDC borrowed(dc);
    controltest::Skin()->DrawFrame(&borrowed, CRect(0, 0, 40, parent.Height()), 2);
    ::SelectObject(dc, old);
    const wintest::Image skin = wintest::ReadBitmap(bitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    for (int y = 0; y < 20; y += 3)
        EXPECT_EQ(image.At(5, y), skin.At(5, y + 10)) << y;
    EXPECT_NE(skin.At(5, 10), skin.At(5, 20)); // the rows differ: the offset matters
}

// Every paint of the dialog button starts from a fresh picture, also where
// its background kind paints nothing (-1, or a skin kind with no skin): a
// hover cell never shows through the normal cell's transparent pixels, and
// half-transparent pixels look the same however often they are painted.
TEST_F(ImageButtons, TheDialogButtonPaintsEachTimeOnACleanPicture) {
    // Normal cell: transparent on the left, half-transparent white on the
    // right; hover cell: opaque green.
    auto strip = std::make_unique<Gdiplus::Bitmap>(160, 20, PixelFormat32bppARGB);
    // Stops at 80, since the pressed and disabled cells are not painted in this test and stay
    // transparent.
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 20; ++y) {
            if (x >= 40)
                strip->SetPixel(x, y, Gdiplus::Color(255, 0, 160, 0));
            else if (x >= 20)
                strip->SetPixel(x, y, Gdiplus::Color(128, 255, 255, 255));
        }
    struct Case {
        const char* name;
        int kind;
        bool skin;
    } cases[] = {{"no background", -1, true}, {"skin kind without a skin", 2, false}};
    for (const Case& c : cases) {
        CPngButton1 button;
        Make(button);
        button.SetImage(strip.get());
        button.m_bkKind = c.kind;
        // This takes the skin away from the whole process, not just from this button.
        if (!c.skin) SetLobbySkin(nullptr);
        // Paint makes a new bitmap on every call, so anything carried over between two results
        // must come from the button itself.
        const wintest::Image first = Paint(button, 0);
        button.SendMessage(WM_MOUSEHOVER, 0, 0);
        // Makes sure that green really was painted at this point, so the later check for its
        // absence means something.
        EXPECT_EQ(Paint(button, 0).At(5, 5), RGB(0, 160, 0)) << c.name;
        button.SendMessage(WM_MOUSELEAVE, 0, 0);
        // An extra round, so that piling up would show: half-transparent white over black gives
        // about 128 once and about 192 when painted on top of itself.
        Paint(button, 0);
        const wintest::Image again = Paint(button, 0);
        // Put back before the checks and the next case, as later tests need the skin too.
        if (!c.skin) SetLobbySkin(controltest::Skin());
        EXPECT_EQ(again.At(5, 5), first.At(5, 5)) << c.name << ": the hover cell is gone";
        EXPECT_EQ(again.At(30, 5), first.At(30, 5)) << c.name << ": no piling up";
        // With nothing painted behind a transparent pixel, the fresh picture shows black.
        EXPECT_EQ(first.At(5, 5), RGB(0, 0, 0)) << c.name;
    }
}

} // namespace
