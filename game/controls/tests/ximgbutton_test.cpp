// CXImgButton under Xvfb: a real button window in a parent, driven by mouse
// messages, painted and read back from the screen.
#include "CxImage.h"
#include "ImageRegion.h"
#include "WindowTest.h"
#include "XImgButton.h"

#include <gtest/gtest.h>

namespace {

// RGBQUAD lists blue, green, red and a reserved byte. Magenta reads the same in either order, but
// another key colour would have to be written blue first.
const RGBQUAD kMagenta{255, 0, 255, 0};
// Each face has one channel at 200, so no face pixel passes the caption search below, which wants
// all three channels under 100.
const COLORREF kNormal = RGB(200, 40, 40), kHover = RGB(40, 200, 40), kPressed = RGB(40, 40, 200);

// Global because the window procedure is a free function; SetUp sets it back to 0 for each test.
int g_clicks = 0;

// Counts the clicks of child 77. A button reports to its parent by WM_COMMAND, with the
// notification in the high word of wParam and its id in the low word.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 77) ++g_clicks;
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// A w x h face of one colour with magenta corners.
void MakeFace(CxImage& image, COLORREF colour, int w = 60, int h = 24) {
    image.Create(w, h, colour);
    // i + j < 3 marks a triangle of 3 + 2 + 1 = 6 pixels. The two calls place it at 0, 0 and,
    // turned round, at the opposite corner; the other two corners keep the face colour.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; i + j < 3; ++j) {
            image.SetPixelColor(i, j, kMagenta);
            image.SetPixelColor(w - 1 - i, h - 1 - j, kMagenta);
        }
}

struct Fixture : ::testing::Test {
    HWND parent = nullptr;
    CXImgButton button;
    // The button hands back pointers to these very images, so they must outlive its window.
    // TearDown destroys the window before the members go.
    CxImage normal, hover, pressed;

    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // With several tests in one process the later registrations fail because the name is
        // taken, and the first one goes on serving.
        wc.lpszClassName = "XImgButtonTestParent";
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::RegisterClassA(&wc);
        parent = ::CreateWindowExA(WS_EX_TOPMOST, "XImgButtonTestParent", "parent",
                                   WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        // Made 30 x 30, unlike the 60 x 24 faces, so that a test can see the button take the size
        // of its image.
        HWND child =
            ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 30,
                              30, parent, reinterpret_cast<HMENU>(77), wc.hInstance, nullptr);
        // From here on the window's messages go through CXImgButton, so this must come before any
        // message a test sends.
        ASSERT_TRUE(button.SubclassWindow(child));
        MakeFace(normal, kNormal);
        MakeFace(hover, kHover);
        MakeFace(pressed, kPressed);
        g_clicks = 0;
    }
    void TearDown() override {
        button.DestroyWindow();
        ::DestroyWindow(parent);
    }
    // Handles messages for the full 60 ms, since the condition is never true.
    void Pump() {
        wintest::WaitFor([] { return false; }, 60, true);
    }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
};

} // namespace

TEST_F(Fixture, TakesTheNormalImagesSizeAndShape) {
    button.SetImages(&normal, &hover, &pressed, nullptr);
    RECT r;
    ::GetWindowRect(button.m_hWnd, &r);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 24);
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first. It
    // returns ERROR when the window has no region.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(button.m_hWnd, region), ERROR);
    EXPECT_TRUE(::PtInRegion(region, 30, 12));
    EXPECT_FALSE(::PtInRegion(region, 0, 0)); // a magenta corner
    ::DeleteObject(region);
    EXPECT_EQ(button.GetShownImage(), &normal);
}

// The region of an image is the same at every call: callers ask again for
// each window they shape from one image.
TEST(ImageRegion, EveryCallGivesTheSameRegion) {
    CxImage keyed;
    MakeFace(keyed, kNormal);
    CxImage alpha;
    MakeFace(alpha, kNormal);
    // CxImage treats an image as transparent once its index is 0 or more, so the index switches
    // the key on and the colour on the next line says which pixels it means.
    alpha.SetTransIndex(0);
    alpha.SetTransColor(kMagenta);
    ASSERT_TRUE(alpha.AlphaFromTransparency());
    ASSERT_TRUE(alpha.AlphaIsValid());
    struct Case {
        const char* name;
        CxImage* image;
    } cases[] = {{"key colour", &keyed}, {"alpha", &alpha}};
    for (const Case& c : cases) {
        // Kept until the later calls are compared with it. The caller owns each region and deletes
        // it.
        HRGN first = CreateRegionFromImage(c.image);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_TRUE(::PtInRegion(first, 30, 12)) << c.name;
        EXPECT_FALSE(::PtInRegion(first, 0, 0)) << c.name;
        for (int call = 2; call <= 3; ++call) {
            HRGN again = CreateRegionFromImage(c.image);
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(::EqualRgn(first, again)) << c.name << " call " << call;
            ::DeleteObject(again);
        }
        ::DeleteObject(first);
    }
}

TEST_F(Fixture, FacePerMouseEventAndClicks) {
    button.SetImages(&normal, &hover, &pressed, nullptr);
    button.SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(button.GetShownImage(), &hover);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(button.GetShownImage(), &pressed);
    // A move with the button held goes back to the hover face; the pressed face lasts only until
    // the next move.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(6, 5));
    EXPECT_EQ(button.GetShownImage(), &hover);
    button.SendMessage(WM_LBUTTONUP, 0, At(6, 5));
    EXPECT_EQ(button.GetShownImage(), &hover);
    EXPECT_EQ(g_clicks, 1);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(button.GetShownImage(), &normal);

    // Released outside: the normal face and no click.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // MAKELPARAM keeps the low 16 bits of each value, so -20 travels as 0xFFEC and must be read
    // back as a signed number to lie outside.
    button.SendMessage(WM_LBUTTONUP, 0, At(-20, -20));
    EXPECT_EQ(button.GetShownImage(), &normal);
    // Still the one click counted above.
    EXPECT_EQ(g_clicks, 1);
}

TEST_F(Fixture, DisabledShowsAGreyCopyWithTheKeyTransparent) {
    button.SetImages(&normal, &hover, &pressed, nullptr);
    // No disabled image was given, so the button has made its own and must free it.
    ASSERT_TRUE(button.OwnsDisabledImage());
    button.EnableButton(FALSE);
    CxImage* grey = button.GetShownImage();
    ASSERT_EQ(grey, button.GetDisabledImage());
    ASSERT_NE(grey, &normal);
    const RGBQUAD p = grey->GetPixelColor(30, 12);
    EXPECT_EQ(p.rgbRed, p.rgbGreen);
    // The weighted grey of RGB(200, 40, 40): 59800 + 23480 + 4560 = 87840, and the integer
    // division by 1000 gives 87.
    EXPECT_EQ(p.rgbRed, (299 * 200 + 587 * 40 + 114 * 40) / 1000);
    EXPECT_EQ(grey->AlphaGet(0, 0), 0);
    EXPECT_EQ(normal.GetPixelColor(30, 12).rgbRed, 200); // the caller's image is untouched
    EXPECT_FALSE(button.IsWindowEnabled());

    // Images set while disabled show the normal face; a given disabled image
    // replaces (and frees) the grey copy.
    CxImage given;
    MakeFace(given, RGB(90, 90, 90));
    button.SetImages(&normal, &hover, &pressed, &given);
    EXPECT_EQ(button.GetShownImage(), &normal);
    EXPECT_FALSE(button.OwnsDisabledImage());
    // The window is disabled already, but this call is what switches the face to the disabled
    // image.
    button.EnableButton(FALSE);
    EXPECT_EQ(button.GetShownImage(), &given);
}

TEST_F(Fixture, TheRegionMadeForTheWindowIsFreed) {
    // Passing an image for the disabled face avoids making a grey copy at each call. This first
    // call also puts the region in place before the count is taken.
    button.SetImages(&normal, &hover, &pressed, &normal);
    const int before = wintest::CountGdiObjects();
    for (int i = 0; i < 50; ++i)
        button.SetImages(&normal, &hover, &pressed, &normal);
    // One region lost at each call would add 50 objects; the limit of 10 leaves room for unrelated
    // ones.
    EXPECT_LT(wintest::CountGdiObjects() - before, 10);
}

TEST_F(Fixture, CaptionIsCentredShiftedWhenPressedAndNeverWrittenIntoTheImage) {
    button.SetImages(&normal, &hover, &pressed, nullptr);
    // A copy, not a reference, because it is compared with the live pixels after the painting.
    const std::vector<RGBQUAD> before = normal.Pixels();
    button.SetCaption("OK", -1, -1, -1);
    ::RedrawWindow(button.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();

    // Centred on the image by the caption font's measure.
    HDC dc = ::GetDC(button.m_hWnd);
    // Must be the font the button draws its caption with, or the measured size and the expected
    // position would differ.
    HFONT font = ::CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, GB2312_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                               FF_SWISS, "宋体");
    // Put back before the font is deleted, because GDI objects must not be deleted while selected
    // in a device context.
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT measured{0, 0, 0, 0};
    ::DrawTextA(dc, "OK", -1, &measured, DT_CALCRECT);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(button.m_hWnd, dc);
    // A text 14 wide and 12 high, for example, would start at (60 - 14) / 2 = 23 and (24 - 12) / 2
    // = 6.
    EXPECT_EQ(button.GetCaptionX(), (60 - measured.right) / 2);
    EXPECT_EQ(button.GetCaptionY(), (24 - measured.bottom) / 2);

    // Finds the smallest box round the dark pixels on screen, which are those of the caption.
    auto darkBox = [&] {
        wintest::Image shot = wintest::CaptureWindow(button.m_hWnd);
        // Starts inside out, so with no dark pixel right stays -1 and left 1000; the checks for a
        // missing caption rely on right < left.
        RECT box{1000, 1000, -1, -1};
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (GetRValue(shot.At(x, y)) < 100 && GetGValue(shot.At(x, y)) < 100 &&
                    GetBValue(shot.At(x, y)) < 100) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    };
    const RECT up = darkBox();
    ASSERT_GE(up.right, up.left) << "no caption on screen";
    // Sets the pressed face directly, with no mouse message, so the shift of one pixel must follow
    // from the image shown.
    button.SetShownImage(&pressed);
    ::RedrawWindow(button.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    const RECT down = darkBox();
    EXPECT_EQ(down.left, up.left + 1);
    EXPECT_EQ(down.top, up.top + 1);

    // Painting again and again leaves the shared image as it was.
    for (int i = 0; i < 3; ++i)
        ::RedrawWindow(button.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const std::vector<RGBQUAD>& after = normal.Pixels();
    ASSERT_EQ(after.size(), before.size());
    bool same = true;
    // RGBQUAD has no comparison of its own, so the three colours are compared one by one; the
    // reserved byte is left out.
    for (size_t i = 0; i < after.size(); ++i)
        same = same && after[i].rgbRed == before[i].rgbRed &&
               after[i].rgbGreen == before[i].rgbGreen && after[i].rgbBlue == before[i].rgbBlue;
    EXPECT_TRUE(same);

    // An empty caption clears it: only the image shows.
    button.SetShownImage(&normal);
    button.SetCaption("", -1, -1, -1);
    ::RedrawWindow(button.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    const RECT none = darkBox();
    EXPECT_LT(none.right, none.left);
}

TEST_F(Fixture, OneToolTipToolWithTheLatestText) {
    button.SetImages(&normal, &hover, &pressed, nullptr);
    button.SetToolTipText("first", TRUE);
    button.SetToolTipText("second", FALSE);
    // The second call must change the tool that is there, not add another.
    EXPECT_EQ(button.GetToolCount(), 1);
}

TEST_F(Fixture, WithoutImagesNothingIsPainted) {
    HDC dc = ::GetDC(button.m_hWnd);
    // The device context travels in wParam. FALSE tells the sender that the background was not
    // erased.
    EXPECT_EQ(button.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), FALSE);
    ::ReleaseDC(button.m_hWnd, dc);
}
