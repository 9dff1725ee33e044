// CxImage: loading by format, drawing into a DIB (clip, alpha, key colour),
// turns, grey copies and regions, read back pixel by pixel.
#include "CxImage.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A memory DC over a white 32-bit DIB.
struct Canvas {
    // The DC's first bitmap is kept in old so that the destructor can put it back.
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Canvas(int w, int h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, with row 0 at the top.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = ::SelectObject(dc, bitmap);
        // The white ground lets the tests tell an untouched pixel from a drawn one.
        RECT all{0, 0, w, h};
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc, &all, white);
        ::DeleteObject(white);
    }
    // The bitmap must leave the DC first, as GDI does not delete a bitmap that is still selected.
    ~Canvas() {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // The result has no alpha, so it compares directly with an RGB() value.
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
};

// RGBQUAD stores blue first and has no alpha field of its own; the alpha travels in rgbReserved.
RGBQUAD Rgba(BYTE r, BYTE g, BYTE b, BYTE a = 255) {
    return RGBQUAD{b, g, r, a};
}
const RGBQUAD kMagenta = Rgba(255, 0, 255);

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    // The process id keeps test runs side by side from sharing a file. GetTempPathA ends its path
    // with a backslash, so none is added.
    return std::string(dir) + "cximage_test_" + std::to_string(::GetCurrentProcessId()) + "_" +
           name;
}

// Writes a w x h picture through GDI+'s encoder (clsid) : pixel (0, 0) is
// red with alpha 128, the rest opaque blue.
void WritePicture(const std::string& path, int w, int h, const CLSID& encoder) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // A failed ASSERT_ returns from this helper only, not from the test that called it.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    // The pixels are 0xAARRGGBB: FF alpha, no red or green, FF blue.
    std::vector<UINT> pixels(static_cast<size_t>(w * h), 0xFF0000FFu);
    // Alpha 0x80 is 128, with full red.
    pixels[0] = 0x80FF0000u;
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The GDI+ bitmap works on the vector's memory without copying it, so the vector must live
    // until the bitmap is disposed of. The stride is w * 4 bytes.
    ASSERT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB,
                                                             reinterpret_cast<BYTE*>(pixels.data()),
                                                             &bitmap),
              Gdiplus::Ok);
    std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(Gdiplus::DllExports::GdipSaveImageToFile(bitmap, wide.c_str(), &encoder, nullptr),
              Gdiplus::Ok);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
}

// GDI+ picks the encoder by this id and not by the file's extension, which lets a test put PNG
// data under a .jpg name.
const CLSID kPngEncoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const CLSID kBmpEncoder = {
    0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const CLSID kJpegEncoder = {
    0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// The channels are compared as ints, so a difference may go below zero before abs. The tolerance
// allows for rounding in a blend.
bool Near(COLORREF got, int r, int g, int b, int tolerance = 3) {
    return std::abs(GetRValue(got) - r) <= tolerance && std::abs(GetGValue(got) - g) <= tolerance &&
           std::abs(GetBValue(got) - b) <= tolerance;
}

// A region leaves out its right and bottom edges: a 3 pixel wide one from 0 holds x = 0 to 2.
bool RegionHas(HRGN region, int x, int y) {
    return ::PtInRegion(region, x, y) != FALSE;
}

} // namespace

// Each case writes a file, loads it and compares size and alpha. The sizes differ from case to
// case, so a mixed-up picture would show.
TEST(CxImage, LoadsEachFormatWithItsSizeAndAlpha) {
    struct Case {
        const char* name;
        const CLSID* encoder;
        // The code handed to the constructor, which may disagree with the encoder, as in the last
        // case.
        DWORD format;
        int w, h;
        bool alpha;
    };
    const Case cases[] = {
        {"a.png", &kPngEncoder, CXIMAGE_FORMAT_PNG, 5, 3, true},
        {"b.bmp", &kBmpEncoder, CXIMAGE_FORMAT_BMP, 4, 2, false},
        {"c.jpg", &kJpegEncoder, CXIMAGE_FORMAT_JPG, 6, 4, false},
        // a PNG stream under a JPEG name and code: decoded by its content
        {"d.jpg", &kPngEncoder, CXIMAGE_FORMAT_JPG, 7, 2, true},
    };
    for (const Case& c : cases) {
        // Adds the file name to a failure message, since the cases share the same checks.
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        WritePicture(path, c.w, c.h, *c.encoder);
        CxImage image(path.c_str(), c.format);
        EXPECT_EQ(image.GetWidth(), static_cast<DWORD>(c.w));
        EXPECT_EQ(image.GetHeight(), static_cast<DWORD>(c.h));
        // The same half-transparent pixel goes into each file, but it is expected back only from
        // the PNG data.
        EXPECT_EQ(image.AlphaIsValid(), c.alpha);
        std::remove(path.c_str());
    }
}

// The path is never written, so the load has nothing to read. Size, drawing and turning must all
// cope with the empty picture.
TEST(CxImage, AMissingFileIsEmptyAndDrawsNothing) {
    CxImage image(TempPath("missing.png").c_str(), CXIMAGE_FORMAT_PNG);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
    Canvas canvas(4, 4);
    EXPECT_FALSE(image.Draw(canvas.dc, 0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    CxImage turned;
    image.RotateLeft(&turned);
    EXPECT_EQ(turned.GetWidth(), 0u);
}

// A turn swaps the sides, so 3 x 2 becomes 2 x 3. The red pixel at (0, 0) must land at (0, 2)
// after the left turn and at (1, 0) after the right one; the blue corners rule out a plain copy.
TEST(CxImage, ATurnMovesAMarkedPixel) {
    CxImage image;
    image.Create(3, 2, RGB(0, 0, 255));
    image.SetPixelColor(0, 0, Rgba(255, 0, 0));
    CxImage left, right;
    ASSERT_TRUE(image.RotateLeft(&left));
    ASSERT_TRUE(image.RotateRight(&right));
    ASSERT_EQ(left.GetWidth(), 2u);
    ASSERT_EQ(left.GetHeight(), 3u);
    // Anticlockwise the top-left corner goes to the bottom-left; clockwise to
    // the top-right.
    EXPECT_EQ(left.GetPixelColor(0, 2).rgbRed, 255);
    EXPECT_EQ(left.GetPixelColor(0, 0).rgbRed, 0);
    EXPECT_EQ(right.GetPixelColor(1, 0).rgbRed, 255);
    EXPECT_EQ(right.GetPixelColor(0, 0).rgbRed, 0);
}

TEST(CxImage, DrawKeepsToItsClipAndStretches) {
    CxImage image;
    image.Create(4, 4, RGB(0, 0, 255));
    Canvas canvas(10, 10);
    // Right and bottom are exclusive: the clip lets through columns and rows 1 and 2.
    RECT clip{1, 1, 3, 3};
    // A size of -1 draws the picture at its own 4 x 4, which would reach (3, 3); only the clip
    // keeps that pixel white.
    ASSERT_TRUE(image.Draw(canvas.dc, 0, 0, -1, -1, &clip));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 255));

    Canvas wide(10, 10);
    // From (1, 1) with size 8 x 2 the picture fills columns 1 to 8 and rows 1 to 2, so (8, 2) is
    // its last pixel and (8, 3) lies just below.
    ASSERT_TRUE(image.Draw(wide.dc, 1, 1, 8, 2));
    EXPECT_EQ(wide.At(8, 2), RGB(0, 0, 255));
    EXPECT_EQ(wide.At(8, 3), RGB(255, 255, 255));
}

TEST(CxImage, HalfAlphaBlendsAndTheKeyColourIsLeftAlone) {
    const std::string path = TempPath("half.png");
    WritePicture(path, 2, 1, kPngEncoder);
    CxImage image(path.c_str(), CXIMAGE_FORMAT_PNG);
    // The file goes before the draw, so the picture has to come from memory.
    std::remove(path.c_str());
    ASSERT_TRUE(image.AlphaIsValid());
    Canvas canvas(2, 1);
    ASSERT_TRUE(image.Draw(canvas.dc, 0, 0));
    // Red at alpha 128 over white keeps red at 255, while green and blue fall to 255 * 127 / 255 =
    // 127.
    EXPECT_TRUE(Near(canvas.At(0, 0), 255, 127, 127)) << std::hex << canvas.At(0, 0);
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 255));

    CxImage keyed;
    keyed.Create(2, 1, RGB(0, 128, 0));
    keyed.SetPixelColor(1, 0, kMagenta);
    // Index 0 switches the key on and the colour says which pixels it clears; the index of -1 in
    // the next test switches it off.
    keyed.SetTransIndex(0);
    keyed.SetTransColor(kMagenta);
    Canvas under(2, 1);
    ASSERT_TRUE(keyed.Draw(under.dc, 0, 0));
    EXPECT_EQ(under.At(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(under.At(1, 0), RGB(255, 255, 255));
}

// A picture drawn once keeps a drawing copy; a key set or changed after that,
// or the alpha dropped, shows at the next draw.
TEST(CxImage, AKeySetAfterTheFirstDrawHoldsAtTheNext) {
    CxImage keyed;
    keyed.Create(2, 1, RGB(0, 128, 0));
    keyed.SetPixelColor(1, 0, kMagenta);
    {
        Canvas before(2, 1);
        ASSERT_TRUE(keyed.Draw(before.dc, 0, 0));
        // No key is set yet, so magenta is drawn like any other colour.
        EXPECT_EQ(before.At(1, 0), RGB(255, 0, 255));
    }
    keyed.SetTransIndex(0);
    keyed.SetTransColor(kMagenta);
    {
        Canvas after(2, 1);
        ASSERT_TRUE(keyed.Draw(after.dc, 0, 0));
        EXPECT_EQ(after.At(0, 0), RGB(0, 128, 0));
        EXPECT_EQ(after.At(1, 0), RGB(255, 255, 255));
    }
    // Another key colour: the green pixel goes, magenta shows again.
    keyed.SetTransColor(Rgba(0, 128, 0));
    {
        // Each step draws on a fresh white canvas; on a used one, a skipped pixel would show the
        // earlier draw.
        Canvas other(2, 1);
        ASSERT_TRUE(keyed.Draw(other.dc, 0, 0));
        EXPECT_EQ(other.At(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(other.At(1, 0), RGB(255, 0, 255));
    }
    // No key any more.
    keyed.SetTransIndex(-1);
    {
        Canvas none(2, 1);
        ASSERT_TRUE(keyed.Draw(none.dc, 0, 0));
        // The key colour is still green here, so the green pixel shows only because the index went
        // to -1.
        EXPECT_EQ(none.At(0, 0), RGB(0, 128, 0));
    }

    // Alpha dropped after a draw: the half-transparent pixel is opaque next.
    CxImage faded;
    faded.Create(1, 1, RGB(0, 0, 255));
    // Alpha 0 makes the pixel wholly clear, so the first draw leaves the canvas white although the
    // pixel is blue.
    faded.SetPixelColor(0, 0, Rgba(0, 0, 255, 0), true);
    {
        Canvas before(1, 1);
        ASSERT_TRUE(faded.Draw(before.dc, 0, 0));
        EXPECT_EQ(before.At(0, 0), RGB(255, 255, 255));
    }
    // Dropping the alpha must leave the colour bytes alone: the blue set before has to appear.
    faded.AlphaDelete();
    Canvas after(1, 1);
    ASSERT_TRUE(faded.Draw(after.dc, 0, 0));
    EXPECT_EQ(after.At(0, 0), RGB(0, 0, 255));
}

TEST(CxImage, GreyCopyKeepsTheKeyAsAlpha) {
    CxImage image;
    image.Create(2, 1, RGB(200, 100, 50));
    image.SetPixelColor(1, 0, kMagenta);
    CxImage grey;
    grey.Copy(image);
    grey.SetTransIndex(0);
    grey.SetTransColor(kMagenta);
    // The key has to become alpha before the grey step: afterwards magenta would be a grey and
    // match the key no more.
    ASSERT_TRUE(grey.AlphaFromTransparency());
    ASSERT_TRUE(grey.GrayScale());
    const RGBQUAD p = grey.GetPixelColor(0, 0);
    // The weights give (59800 + 58700 + 5700) / 1000 = 124.
    EXPECT_EQ(p.rgbRed, (299 * 200 + 587 * 100 + 114 * 50) / 1000);
    EXPECT_EQ(p.rgbRed, p.rgbBlue);
    EXPECT_EQ(grey.AlphaGet(0, 0), 255);
    EXPECT_EQ(grey.AlphaGet(1, 0), 0);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 200); // the source is untouched
}

TEST(CxImage, RegionsFromAlphaAndFromMagenta) {
    const std::string path = TempPath("region.png");
    WritePicture(path, 3, 2, kPngEncoder); // (0, 0) half transparent
    CxImage alpha(path.c_str(), CXIMAGE_FORMAT_PNG);
    std::remove(path.c_str());
    // SelectionToHRGN fills a region that already exists. The same handle serves three times, and
    // each call has to replace the former content.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // The range 255 to 255 takes opaque pixels only, so (0, 0) with alpha 128 stays out.
    ASSERT_TRUE(alpha.SelectionAddAlpha(255, 255));
    ASSERT_TRUE(alpha.SelectionToHRGN(region));
    EXPECT_FALSE(RegionHas(region, 0, 0));
    EXPECT_TRUE(RegionHas(region, 1, 0));
    EXPECT_TRUE(RegionHas(region, 2, 1));
    EXPECT_FALSE(RegionHas(region, 3, 1));

    CxImage keyed;
    keyed.Create(3, 1, RGB(10, 20, 30));
    keyed.SetPixelColor(2, 0, kMagenta);
    keyed.SelectionAddColor(kMagenta, 255);
    // Selecting the key colour and then inverting leaves the pixels that are not magenta.
    keyed.SelectionInvert();
    ASSERT_TRUE(keyed.SelectionToHRGN(region));
    EXPECT_TRUE(RegionHas(region, 0, 0));
    EXPECT_FALSE(RegionHas(region, 2, 0));

    CxImage allMagenta;
    allMagenta.Create(4, 4, RGB(255, 0, 255));
    allMagenta.SelectionAddColor(kMagenta, 255);
    allMagenta.SelectionInvert();
    ASSERT_TRUE(allMagenta.SelectionToHRGN(region));
    RECT box;
    // Inverting a full selection leaves none. That still counts as success, with an empty region.
    EXPECT_EQ(::GetRgnBox(region, &box), NULLREGION);
    ::DeleteObject(region);
}

TEST(CxImage, DrawStringExWritesTextAboveItsBaseline) {
    CxImage image;
    image.Create(60, 30, RGB(255, 255, 255));
    CXTEXTINFO info{};
    info.lfont.lfHeight = 16;
    info.lfont.lfWeight = FW_BOLD;
    info.lfont.lfCharSet = GB2312_CHARSET;
    std::snprintf(info.lfont.lfFaceName, sizeof(info.lfont.lfFaceName), "%s", "SimSun");
    // Capital H has no part below the baseline, so any dark pixel there means the text was placed
    // wrongly.
    std::snprintf(info.text, sizeof(info.text), "%s", "HH");
    info.fcolor = RGB(0, 0, 0);
    HDC screen = ::GetDC(nullptr);
    // The text goes into the image's own pixels, starting at x = 5 with its baseline at y = 25.
    ASSERT_EQ(image.DrawStringEx(screen, 5, 25, &info), 1);
    ::ReleaseDC(nullptr, screen);
    int dark = 0, below = 0, left = 0;
    for (long y = 0; y < 30; ++y)
        for (long x = 0; x < 60; ++x)
            if (image.GetPixelColor(x, y).rgbRed < 128) {
                // Only pixels darker than mid-grey count, which passes over faint edge smoothing.
                ++dark;
                if (y >= 25) ++below;
                if (x < 5) ++left;
            }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(left, 0);
}

namespace {

// A 32-bit DIB section of random pixels (alpha byte included) in a memory
// DC; bottom-up when asked.
struct RandomSection {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    // Points into the DIB section's memory, which belongs to the bitmap and ends with it.
    uint32_t* bits = nullptr;
    int w, h;
    RandomSection(int width, int height, bool bottomUp, unsigned seed) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        // In a bottom-up section bits[0] is the bottom-left pixel, in a top-down one the top-left.
        bi.bmiHeader.biHeight = bottomUp ? h : -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = ::SelectObject(dc, bitmap);
        // The same seed and size give the same pixels, so two sections can start out identical.
        std::srand(seed);
        // rand may give as few as 15 bits, so each pixel is put together from two calls.
        for (int i = 0; i < w * h; ++i)
            bits[i] = (static_cast<uint32_t>(std::rand() & 0xFFFF) << 16) |
                      static_cast<uint32_t>(std::rand() & 0xFFFF);
    }
    ~RandomSection() {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
};

} // namespace

// Into a DIB section the image kit blends with its own loop; AlphaBlend of
// the same premultiplied pixels is the reference, every byte of every pixel
// alike: transparent, opaque and partly transparent pixels, a key colour, a
// clip, the DC's own clip rectangle, the target's edges, both row orders.
TEST(CxImage, OwnBlendIntoASectionEqualsAlphaBlend) {
    const int iw = 41, ih = 29;
    CxImage image;
    ASSERT_TRUE(image.Create(iw, ih));
    std::srand(7);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            // About a quarter of the pixels are clear, a quarter opaque and the rest random, so
            // each path of the blend gets many pixels.
            const int pick = std::rand() % 4;
            const BYTE a = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<BYTE>(std::rand() & 255);
            image.SetPixelColor(x, y,
                                RGBQUAD{static_cast<BYTE>(std::rand()),
                                        static_cast<BYTE>(std::rand()),
                                        static_cast<BYTE>(std::rand()), a},
                                true);
        }
    // A key pixel with alpha 200: the key must win over the alpha. The key's own alpha byte is 0,
    // so only the three colours can match.
    image.SetPixelColor(3, 3, RGBQUAD{255, 0, 255, 200}, true);
    image.SetTransIndex(0);
    image.SetTransColor(RGBQUAD{255, 0, 255, 0});

    // The reference source: the image's pixels premultiplied, the key clear.
    RandomSection source(iw, ih, false, 1);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            const RGBQUAD p = image.GetPixelColor(x, y);
            const bool key = p.rgbRed == 255 && p.rgbGreen == 0 && p.rgbBlue == 255;
            const unsigned a = key ? 0 : p.rgbReserved;
            // AlphaBlend wants colours already multiplied by alpha, rounded down here: red 200 at
            // alpha 128 gives 25600 / 255 = 100. The index holds because this section is top-down
            // and 32-bit rows have no padding.
            source.bits[y * iw + x] = (a << 24) | ((p.rgbRed * a / 255) << 16) |
                                      ((p.rgbGreen * a / 255) << 8) | (p.rgbBlue * a / 255);
        }

    const struct {
        // The offsets push the 41 x 29 picture over the edges of the 64 x 48 target: (-7, -5) at
        // the top left, and (40, 30) at the right and bottom, where it would reach 81 and 59.
        int x, y;
        bool clip, dcClip, bottomUp;
    } cases[] = {{5, 4, false, false, false},  {-7, -5, false, false, false},
                 {40, 30, false, false, true}, {10, 8, true, false, false},
                 {12, 6, false, true, true},   {2, 3, true, true, false}};
    for (const auto& c : cases) {
        // Both targets start with the same random pixels, so any difference comes from the
        // drawing.
        RandomSection ours(64, 48, c.bottomUp, 99), reference(64, 48, c.bottomUp, 99);
        RECT clip{c.x + 6, c.y + 5, c.x + 30, c.y + 20};
        for (RandomSection* s : {&ours, &reference})
            if (c.dcClip) ::IntersectClipRect(s->dc, 0, 9, 50, 40);
        ASSERT_TRUE(image.Draw(ours.dc, c.x, c.y, -1, -1, c.clip ? &clip : nullptr));
        const int saved = ::SaveDC(reference.dc);
        // AlphaBlend takes no clip argument, so the reference gets the same rectangle through its
        // DC, on top of the clip already there.
        if (c.clip) ::IntersectClipRect(reference.dc, clip.left, clip.top, clip.right, clip.bottom);
        // Constant opacity 255 leaves the per-pixel alpha as the only factor.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ASSERT_TRUE(::AlphaBlend(reference.dc, c.x, c.y, iw, ih, source.dc, 0, 0, iw, ih, blend));
        ::RestoreDC(reference.dc, saved);
        ::GdiFlush();
        // The bits are read straight from memory, so GDI's batched calls had to be flushed first.
        int differ = 0;
        // The whole target is compared, not just the picture's place, so a write outside the clip
        // is found too.
        for (int i = 0; i < 64 * 48; ++i)
            if (ours.bits[i] != reference.bits[i]) ++differ;
        EXPECT_EQ(differ, 0) << "at " << c.x << ", " << c.y << (c.clip ? " clipped" : "")
                             << (c.dcClip ? " with the DC's clip" : "")
                             << (c.bottomUp ? " bottom-up" : "");
    }
}
