// The bitmap button and the bitmap helpers, on buttons of a test window.
#include "BitmapHelpers.h"
#include "BmpButton.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// The key colour of the test images: regions leave it out, grey copies keep it and the button does
// not paint it.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A bitmap from rows of colours.
void MakeBitmap(CBitmap& bitmap, const std::vector<std::vector<COLORREF>>& rows) {
    // The first row sets the width, so there must be at least one row, and each later row needs at
    // least that many colours.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Declared after dc, so the guard is destroyed first, while the device context still exists.
    CSelectGuard select(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dc.SetPixel(x, y, rows[y][x]);
}

// A w x h face of one colour with magenta corners.
void MakeFace(CBitmap& bitmap, int w, int h, COLORREF colour) {
    std::vector<std::vector<COLORREF>> rows(h, std::vector<COLORREF>(w, colour));
    rows[0][0] = rows[0][w - 1] = rows[h - 1][0] = rows[h - 1][w - 1] = kMagenta;
    MakeBitmap(bitmap, rows);
}

// Collects the region's points by probing from -1 to w and from -1 to h, one pixel beyond the
// image on each side, so a region that spills over an edge fails the comparison too.
std::set<std::pair<int, int>> Inside(HRGN region, int w, int h) {
    std::set<std::pair<int, int>> in;
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x)
            if (::PtInRegion(region, x, y)) in.insert({x, y});
    return in;
}

// Row 1 has the key between two other colours, so the region must have a hole there: (0,1), (2,1)
// and (3,1) are in, (1,1) is not.
TEST(BitmapToRegion, CoversTheNonKeyPixelsOfTheChosenRows) {
    const COLORREF M = kMagenta, A = RGB(1, 2, 3), W = RGB(255, 255, 255);
    CBitmap bitmap;
    MakeBitmap(bitmap, {{M, A, A, M}, {A, M, W, A}, {M, M, M, M}});
    // A count of 0 means the whole bitmap, and 99 is cut to the three rows there are. The third
    // row is all key, so 2 gives the same points as 0.
    struct Case {
        int rows;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {0, {{1, 0}, {2, 0}, {0, 1}, {2, 1}, {3, 1}}},
        {1, {{1, 0}, {2, 0}}},
        {2, {{1, 0}, {2, 0}, {0, 1}, {2, 1}, {3, 1}}},
        {99, {{1, 0}, {2, 0}, {0, 1}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        HRGN region = BitmapToRegion(bitmap, kMagenta, c.rows);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(Inside(region, 4, 3), c.expected) << "rows " << c.rows;
        ::DeleteObject(region);
    }
    // Another key colour.
    HRGN white = BitmapToRegion(bitmap, W, 1);
    // With white as the key, magenta is an ordinary colour, so the whole top row M, A, A, M is in.
    EXPECT_EQ(Inside(white, 4, 3), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    ::DeleteObject(white);
}

// Two results a caller must tell apart: a bitmap of nothing but key gives a real region that is
// empty and still has to be deleted, while a null bitmap gives a null handle.
TEST(BitmapToRegion, AllKeyGivesAnEmptyRegionAndNoBitmapNone) {
    CBitmap bitmap;
    MakeBitmap(bitmap, {{kMagenta, kMagenta}, {kMagenta, kMagenta}});
    HRGN region = BitmapToRegion(bitmap, kMagenta, 0);
    ASSERT_NE(region, nullptr);
    RECT box;
    EXPECT_EQ(::GetRgnBox(region, &box), NULLREGION);
    ::DeleteObject(region);
    EXPECT_EQ(BitmapToRegion(nullptr, kMagenta, 0), nullptr);
}

TEST(MakeGrayBitmap, GreysEveryPixelButTheKey) {
    CBitmap source, grey;
    MakeBitmap(source, {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                        {RGB(10, 20, 30), kMagenta, RGB(255, 255, 255)}});
    MakeGrayBitmap(&source, &grey);
    ASSERT_EQ(grey.GetSize(), CSize(3, 2));
    const wintest::Image image = wintest::ReadBitmap(grey);
    // g = 0.299 r + 0.587 g + 0.114 b, truncated.
    EXPECT_EQ(image.At(0, 0), RGB(76, 76, 76));
    // 0.587 * 255 = 149.685, so this pixel tells truncation (149) from rounding (150).
    EXPECT_EQ(image.At(1, 0), RGB(149, 149, 149));
    EXPECT_EQ(image.At(2, 0), RGB(29, 29, 29));
    EXPECT_EQ(image.At(0, 1), RGB(18, 18, 18));
    // Weighted like the others, magenta would become 76.245 + 29.07 = 105.315, a grey of 105, and
    // the copy would lose its transparent pixels.
    EXPECT_EQ(image.At(1, 1), kMagenta);
    EXPECT_EQ(image.At(2, 1), RGB(255, 255, 255));
}

// Every grey level keeps its value, and a colour whose exact grey is a whole
// number gets that number: the weights are applied exactly, not in floating
// point, so the copy is the same on every processor.
TEST(MakeGrayBitmap, ExactWeightsKeepEveryGreyLevel) {
    std::vector<COLORREF> levels;
    for (int v = 0; v < 256; ++v)
        levels.push_back(RGB(v, v, v));
    // Each weighted sum is a whole number, for example 0.587 * 72 + 0.114 * 24 = 42.264 + 2.736 =
    // 45. A floating-point sum a hair below 45 would truncate to 44, and these colours would show
    // it.
    const std::pair<COLORREF, int> exact[] = {
        {RGB(0, 72, 24), 45}, {RGB(1, 25, 9), 16}, {RGB(2, 118, 124), 84}, {RGB(0, 254, 43), 154}};
    std::vector<COLORREF> mixed;
    for (const auto& e : exact)
        mixed.push_back(e.first);
    // MakeBitmap reads as many colours from this row as the first row has, so the four colours are
    // padded to 256.
    mixed.resize(levels.size(), kMagenta);
    CBitmap source, grey;
    MakeBitmap(source, {levels, mixed});
    MakeGrayBitmap(&source, &grey);
    const wintest::Image image = wintest::ReadBitmap(grey);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(image.At(v, 0), RGB(v, v, v)) << v;
    for (size_t i = 0; i < std::size(exact); ++i) {
        const int g = exact[i].second;
        EXPECT_EQ(image.At(static_cast<int>(i), 1), RGB(g, g, g)) << i;
    }
}

// ---- the button -------------------------------------------------------------

class ButtonTest : public ::testing::Test {
protected:
    // The three faces share one size and differ in colour, so a single pixel tells which image the
    // button shows. A failed assertion here makes the framework skip the test body.
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "buttons", WS_POPUP | WS_VISIBLE,
                                    RECT{100, 100, 400, 300}, nullptr, 0));
        MakeFace(normal, 30, 12, RGB(200, 160, 40));
        MakeFace(hover, 30, 12, RGB(150, 110, 20));
        MakeFace(pressed, 30, 12, RGB(100, 70, 10));
    }

    // Makes a plain 60 x 25 push button, larger than the 30 x 12 faces, so a button that failed to
    // take its image's size would be noticed. For a child window the menu argument carries the
    // control id.
    HWND NewButton(int id, int x, int y) {
        return ::CreateWindowExA(
            0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, 60, 25, parent.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // Subclasses first, because SetBitmaps also resizes and shapes the window. A failed assertion
    // ends only this helper, not the test that called it.
    void Attach(CBmpButton& button, int id, int x = 10, int y = 10) {
        ASSERT_TRUE(button.SubclassWindow(NewButton(id, x, y)));
        button.SetBitmaps(&normal, &hover, &pressed, nullptr);
    }

    // Sends the messages directly, so the button has handled both when this returns and the real
    // mouse plays no part. The point (5, 5) lies inside the 30 x 12 face.
    static void Click(CBmpButton& button) {
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // What the button paints over a green background.
    static wintest::Image Paint(CBmpButton& button, LRESULT* answer = nullptr) {
        // The button draws its whole face in answer to WM_ERASEBKGND, so handing it a memory
        // context captures the picture without reading the screen. The canvas is larger than the
        // normal 30 x 12 face, and what the button leaves alone stays green.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap canvas;
        canvas.CreateCompatibleBitmap(nullptr, 40, 20);
        wintest::Image image;
        {
            // The inner block ends the selection before the canvas is read back, since a bitmap
            // can be selected into only one device context at a time.
            CSelectGuard select(dc, canvas);
            dc.FillSolidRect(0, 0, 40, 20, RGB(0, 128, 0));
            LRESULT r = button.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
            if (answer) *answer = r;
        }
        return wintest::ReadBitmap(canvas);
    }

    // Pixels of colour, give or take the text's anti-aliasing.
    static int Count(const wintest::Image& image, COLORREF colour, int slack = 0) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = image.At(x, y);
                // Adds 1 when all three channels are within slack of the wanted colour; a slack of
                // 0 asks for an exact match.
                n += std::abs(GetRValue(c) - GetRValue(colour)) <= slack &&
                     std::abs(GetGValue(c) - GetGValue(colour)) <= slack &&
                     std::abs(GetBValue(c) - GetBValue(colour)) <= slack;
            }
        }
        return n;
    }

    // Buttons are locals of the test bodies, so they are destroyed before these members: the
    // parent window and the shared images outlive them.
    CWnd parent;
    CBitmap normal, hover, pressed;
};

TEST_F(ButtonTest, WithoutImagesItPaintsNothing) {
    CBmpButton button;
    ASSERT_TRUE(button.SubclassWindow(NewButton(1, 10, 10)));
    LRESULT answer = -1;
    const wintest::Image image = Paint(button, &answer);
    EXPECT_EQ(answer, FALSE);
    // All 800 pixels are still green; together with the FALSE answer this shows that the button
    // left the background to others.
    EXPECT_EQ(Count(image, RGB(0, 128, 0)), 40 * 20);
    // Attaching made it owner-drawn.
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(ButtonTest, TakesItsNormalImagesSizeAndShapeInPlace) {
    CBmpButton button;
    Attach(button, 1, 17, 23);
    // The position (17, 23) differs from Attach's default, so this checks that resizing to 30 x 12
    // does not move the button.
    const RECT at = wintest::RectIn(button.m_hWnd, parent.m_hWnd);
    EXPECT_EQ(at.left, 17);
    EXPECT_EQ(at.top, 23);
    EXPECT_EQ(at.right - at.left, 30);
    EXPECT_EQ(at.bottom - at.top, 12);
    // GetWindowRgn copies into an existing region, so an empty one is made first; it returns ERROR
    // when the window has no region.
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(button.m_hWnd, shape), ERROR);
    EXPECT_FALSE(::PtInRegion(shape, 0, 0)); // a magenta corner
    EXPECT_TRUE(::PtInRegion(shape, 1, 0));
    EXPECT_TRUE(::PtInRegion(shape, 15, 6));
    ::DeleteObject(shape);
    LRESULT answer = 0;
    const wintest::Image image = Paint(button, &answer);
    EXPECT_EQ(answer, TRUE);
    EXPECT_EQ(image.At(5, 5), RGB(200, 160, 40));
    EXPECT_EQ(image.At(0, 0), RGB(0, 128, 0)); // the key leaves the background
}

// Walks one button through its states in order, each step starting from the state the one before
// left. Releasing inside the button returns to hover, not to normal, and only leaving it brings
// the normal face back.
TEST_F(ButtonTest, ShowsHoverPressedAndNormalAsTheMouseGoes) {
    CBmpButton button;
    Attach(button, 1);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Paint(button).At(5, 5), RGB(150, 110, 20));
    // The hand stays while the mouse is over the button.
    EXPECT_EQ(button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.m_hWnd),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Paint(button).At(5, 5), RGB(100, 70, 10));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Paint(button).At(5, 5), RGB(150, 110, 20));
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(Paint(button).At(5, 5), RGB(200, 160, 40));
    // Released outside: back to normal.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // (200, 200) is far outside the 30 x 12 button, so the release must end the pressed look
    // without going back to hover.
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(Paint(button).At(5, 5), RGB(200, 160, 40));
}

TEST_F(ButtonTest, DisabledItShowsItsOwnGreyCopyAndAnEmbossedCaption) {
    CBmpButton button;
    Attach(button, 1);
    button.SetCaption("\xC8\xB7", -1, -1); // 确
    button.EnableButton(FALSE);
    EXPECT_FALSE(button.IsWindowEnabled());
    // The face is probed at (1, 1), beside the corner, to stay clear of the centred caption.
    const wintest::Image image = Paint(button);
    // 200, 160, 40 in grey: 0.299*200 + 0.587*160 + 0.114*40 = 158.38.
    EXPECT_EQ(image.At(1, 1), RGB(158, 158, 158));
    EXPECT_EQ(image.At(0, 0), RGB(0, 128, 0));
    // The slack is small enough to keep the face out: its grey of 158 is 18 away from the
    // caption's red of 176, and below the 231 that the relief's slack of 24 still accepts.
    EXPECT_GT(Count(image, RGB(176, 168, 153), 6), 0);  // the caption
    EXPECT_GT(Count(image, RGB(255, 255, 255), 24), 0); // its white relief
    // Presses change nothing while disabled.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Paint(button).At(1, 1), RGB(158, 158, 158));
    button.EnableButton(TRUE);
    EXPECT_EQ(Paint(button).At(1, 1), RGB(200, 160, 40));
}

TEST_F(ButtonTest, TheCaptionPositionIsComputedOnceAndKept) {
    CBmpButton button;
    Attach(button, 1);
    button.SetCaption("\xC8\xB7", -1, -1);
    // Returns the leftmost column holding a caption pixel, or -1 when there is none. The normal
    // face has a red of 200, so a red below 110 means text, once the green background, whose red
    // is 0, has been ruled out.
    auto captionLeft = [&] {
        const wintest::Image image = Paint(button);
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                if (image.At(x, y) != RGB(0, 128, 0) && GetRValue(image.At(x, y)) < 110)
                    return x; // caption over the face
        return -1;
    };
    const int first = captionLeft();
    ASSERT_GE(first, 0);
    CBitmap wide, wideHover, widePressed;
    MakeFace(wide, 40, 12, RGB(200, 160, 40));
    MakeFace(wideHover, 40, 12, RGB(150, 110, 20));
    MakeFace(widePressed, 40, 12, RGB(100, 70, 10));
    // New images alone must not move the caption, although the face is now 40 wide instead of 30.
    // Setting the caption again with -1, -1 drops the kept position.
    button.SetBitmaps(&wide, &wideHover, &widePressed, nullptr);
    EXPECT_EQ(captionLeft(), first);
    button.SetCaption("\xC8\xB7", -1, -1);
    EXPECT_GT(captionLeft(), first); // centred again, in the wider image
}

// The clicks build on each other: a click on another member moves the check, and a click on the
// checked one leaves the group with none. A checked member shows the pressed face even with the
// button up.
TEST_F(ButtonTest, AGroupKeepsOneCheckedMember) {
    CBmpButton a, b, c;
    Attach(a, 1, 10, 10);
    Attach(b, 2, 10, 40);
    Attach(c, 3, 10, 70);
    for (CBmpButton* button : {&a, &b, &c})
        button->SetGroup(5);
    Click(a);
    EXPECT_TRUE(a.IsChecked());
    Click(b);
    EXPECT_TRUE(b.IsChecked());
    EXPECT_FALSE(a.IsChecked());
    EXPECT_EQ(Paint(a).At(5, 5), RGB(200, 160, 40));
    EXPECT_EQ(Paint(b).At(5, 5), RGB(100, 70, 10));
    Click(b); // clicking the checked member unchecks it
    EXPECT_FALSE(b.IsChecked());
    // Checked by call instead of by click, c must still lose its check when a is clicked.
    c.SetChecked(TRUE);
    EXPECT_TRUE(c.IsChecked());
    Click(a);
    EXPECT_TRUE(a.IsChecked());
    EXPECT_FALSE(c.IsChecked());
}

TEST_F(ButtonTest, ADestroyedButtonLeavesItsGroup) {
    // The member of group 7 goes; a new button then lives in the same
    // storage, checked but never a member. Clicking another button of the
    // group must not uncheck the newcomer through the stale entry.
    std::optional<CBmpButton> slot;
    // An optional keeps its object inside itself, so reset followed by emplace puts the second
    // button at the first one's address, which the test depends on and asserts below.
    slot.emplace();
    Attach(*slot, 1, 10, 10);
    slot->SetGroup(7);
    Click(*slot);
    ASSERT_TRUE(slot->IsChecked());
    CBmpButton* const address = &*slot;
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, address);
    Attach(*slot, 2, 10, 40);
    slot->SetGroup(7);
    slot->Check();
    CBmpButton other;
    Attach(other, 3, 10, 70);
    other.SetGroup(7);
    Click(other);
    EXPECT_TRUE(other.IsChecked());
    EXPECT_TRUE(slot->IsChecked());
}

// Setting the text twice must update the one tool and not register a second, so the count stays 1.
TEST_F(ButtonTest, CarriesATooltip) {
    CBmpButton button;
    Attach(button, 1);
    button.SetToolTipText("tip", TRUE);
    button.SetToolTipText("tip again", TRUE);
    HWND tip = nullptr;
    // The tooltip is a window of its own and not a child of the button, so it is found among the
    // thread's windows by its class and its owner, the button's parent.
    for (HWND w : wintest::ThreadWindows(::GetCurrentThreadId(), "tooltips_class32", false))
        if (::GetWindow(w, GW_OWNER) == parent.m_hWnd) tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

} // namespace
