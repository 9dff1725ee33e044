// RenderMgr's four drawing calls, read back pixel by pixel.
#include "RenderMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A memory DC over a white w x h bitmap.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CSelectGuard* select = nullptr;
    Canvas(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        select = new CSelectGuard(dc, bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    ~Canvas() { delete select; }
};

// A 4 x 3 source: left half blue, right half magenta, (0, 0) red.
void MakeSource(CBitmap& source) {
    Canvas c(4, 3);
    c.dc.FillSolidRect(0, 0, 2, 3, RGB(0, 0, 255));
    c.dc.FillSolidRect(2, 0, 2, 3, RGB(255, 0, 255));
    c.dc.SetPixel(0, 0, RGB(255, 0, 0));
    delete c.select;
    c.select = nullptr;
    source.Attach(c.bitmap.Detach());
}

TEST(RenderMgr, CopiesTheWholeBitmapUnscaled) {
    CBitmap source;
    MakeSource(source);
    Canvas canvas(10, 10);
    [[maybe_unused]] RenderMgr around; // no effect of its own
    RenderMgr::DrawCBitmapToDC(&canvas.dc, &source, 3, 4, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.dc.GetPixel(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(4, 6), RGB(0, 0, 255));
    EXPECT_EQ(canvas.dc.GetPixel(6, 6), RGB(255, 0, 255));
    EXPECT_EQ(canvas.dc.GetPixel(7, 4), RGB(255, 255, 255)); // past the bitmap
    EXPECT_EQ(canvas.dc.GetPixel(3, 7), RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc.GetPixel(2, 4), RGB(255, 255, 255));
}

TEST(RenderMgr, TheSourceArgumentsChooseARectangleOfTheBitmap) {
    CBitmap source;
    MakeSource(source);
    Canvas canvas(10, 10);
    RenderMgr::DrawCBitmapToDC(&canvas.dc, &source, 0, 0, 1, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.dc.GetPixel(1, 0), RGB(255, 0, 255));
    EXPECT_EQ(canvas.dc.GetPixel(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc.GetPixel(0, 1), RGB(255, 255, 255));
}

TEST(RenderMgr, TheMaskColourLeavesTheDestination) {
    CBitmap source;
    MakeSource(source);
    Canvas canvas(10, 10);
    canvas.dc.FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
    RenderMgr::DrawCBitmapToDCWithColorMask(&canvas.dc, &source, 0xFF00FF, 2, 2, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(3, 4), RGB(0, 0, 255));
    EXPECT_EQ(canvas.dc.GetPixel(4, 2), RGB(0, 128, 0)); // magenta: unchanged
    EXPECT_EQ(canvas.dc.GetPixel(5, 4), RGB(0, 128, 0));
}

TEST(RenderMgr, BlendsWithAConstantOpacity) {
    CBitmap source;
    MakeSource(source);
    struct Case {
        unsigned char alpha;
        int blue; // expected blue-channel rise of the white-to-blue blend's red
    } cases[] = {{0, 255}, {255, 0}, {128, 127}};
    for (const Case& c : cases) {
        Canvas canvas(10, 10);
        RenderMgr::DrawAlphaCBitmapToDC(&canvas.dc, &source, 1, 1, 1, 3, 1, 0, c.alpha);
        // Column 1 of the source is blue: red and green fall from white.
        const COLORREF got = canvas.dc.GetPixel(1, 2);
        EXPECT_NEAR(GetRValue(got), c.blue, 2) << int(c.alpha);
        EXPECT_EQ(GetBValue(got), 255);
        EXPECT_EQ(canvas.dc.GetPixel(2, 2), RGB(255, 255, 255)); // width 1
        EXPECT_EQ(canvas.dc.GetPixel(1, 4), RGB(255, 255, 255)); // height 3
    }
}

TEST(RenderMgr, DrawsTextInItsRectangleAndColour) {
    Canvas canvas(120, 40);
    CRect box(10, 10, 110, 30);
    RenderMgr::DrawTextToDC(&canvas.dc, "\xCB\xCE\xCC\xE5", 14, "\xC8\xB7\xB6\xA8 OK", box,
                            RGB(0x2A, 0x4E, 0x2B), DT_SINGLELINE);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const COLORREF c = canvas.dc.GetPixel(x, y);
            if (c == RGB(255, 255, 255)) continue;
            // Text pixels: the colour, anti-aliased toward white at most.
            if (box.PtInRect(CPoint(x, y))) {
                ++inside;
            } else {
                ++outside;
            }
            EXPECT_LE(GetRValue(c), GetGValue(c) + 1) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The background was left as it was.
    EXPECT_EQ(canvas.dc.GetPixel(109, 29), RGB(255, 255, 255));
}

} // namespace
