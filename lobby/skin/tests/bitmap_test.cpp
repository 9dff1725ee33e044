// Bitmaps loaded from files, keyed copies, regions cut from bitmaps of every
// pixel format, and the tree's icon list.
#include "BmpImageList.h"
#include "DC.h"
#include "MyBitmap.h"
#include "SkinRes.h"
#include "SkinTestFiles.h"
#include "TransparentBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each channel is 0 or 255, so the key has an exact form at 16 bits too (0xF81F).
constexpr COLORREF kKey = RGB(255, 0, 255);

// A DIB section of the given depth whose pixel (x, y) is opaque (blue) when
// opaque(x, y), else the key; at 32 bits the key pixels carry 0xFF in their
// top byte, which is not colour.
HBITMAP MakeDib(int bits, int width, int height, const std::function<bool(int, int)>& opaque) {
    // BITMAPINFO declares room for a single colour; this layout leaves space after the header for
    // the palette or the three masks.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height; // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    if (bits == 16) {
        // Red, green and blue in 5, 6 and 5 bits. With BI_BITFIELDS the masks stand where the
        // colour table would start; plain BI_RGB at 16 bits would mean 5-5-5.
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        memcpy(info.colours, masks, sizeof masks);
    }
    if (bits == 8) {
        info.header.biClrUsed = 2;
        info.colours[0] = RGBQUAD{255, 0, 255, 0}; // blue, green, red: magenta
        info.colours[1] = RGBQUAD{255, 0, 0, 0};   // blue
    }
    void* pixels = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                     &pixels, nullptr, 0);
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, which gives 32
    // bytes, 30 of them used.
    const int stride = ((width * bits + 31) / 32) * 4;
    auto* bytes = static_cast<BYTE*>(pixels);
    for (int y = 0; y < height; ++y) {
        BYTE* row = bytes + y * stride;
        for (int x = 0; x < width; ++x) {
            const bool on = opaque(x, y);
            switch (bits) {
            case 8:
                row[x] = on ? 1 : 0;
                break;
            case 16: {
                const WORD v = on ? 0x001F : 0xF81F;
                row[2 * x] = static_cast<BYTE>(v & 0xFF);
                row[2 * x + 1] = static_cast<BYTE>(v >> 8);
                break;
            }
            case 24:
                // The bytes run blue, green, red. Blue is full in both colours, so only the red
                // byte tells the key from an opaque pixel.
                row[3 * x] = 255;
                row[3 * x + 1] = 0;
                row[3 * x + 2] = on ? 0 : 255;
                break;
            default: {
                // Comparing the whole value with 0x00FF00FF would miss these key pixels; the top
                // byte has to be ignored.
                const DWORD v = on ? 0x000000FF : 0xFFFF00FF;
                memcpy(row + 4 * x, &v, 4);
            }
            }
        }
    }
    return dib;
}

std::vector<RECT> RegionRects(HRGN region) {
    // The first call, without a buffer, only returns the size needed for the header and its
    // rectangles.
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    std::vector<BYTE> data(size);
    ::GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
    const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
    // An empty region still has a header, with a count of 0, and gives an empty vector.
    return std::vector<RECT>(rects, rects + header->rdh.nCount);
}

std::vector<RECT> RegionOf(int bits, int width, int height,
                           const std::function<bool(int, int)>& opaque) {
    CMyBitmap bitmap;
    bitmap.Attach(MakeDib(bits, width, height, opaque));
    HRGN region = bitmap.CreateRegion(kKey);
    // The rectangles are copied out, so the region can be deleted before returning.
    std::vector<RECT> rects = RegionRects(region);
    ::DeleteObject(region);
    return rects;
}

class RegionDepth : public ::testing::TestWithParam<int> {};

TEST_P(RegionDepth, AllKeyGivesAnEmptyRegion) {
    EXPECT_TRUE(RegionOf(GetParam(), 10, 8, [](int, int) { return false; }).empty());
}

TEST_P(RegionDepth, OnePixelAtThreeFive) {
    const auto rects = RegionOf(GetParam(), 10, 8, [](int x, int y) { return x == 3 && y == 5; });
    ASSERT_EQ(rects.size(), 1u);
    // Right and bottom are exclusive, so the single pixel (3, 5) spans 3 to 4 and 5 to 6.
    EXPECT_EQ(std::make_tuple(rects[0].left, rects[0].top, rects[0].right, rects[0].bottom),
              std::make_tuple(3L, 5L, 4L, 6L));
}

TEST_P(RegionDepth, RowEndingOpaqueClosesAtTheWidth) {
    // Columns 4 to 9 are opaque and no key pixel follows to end the run; the bitmap's width must
    // close it at 10.
    const auto rects = RegionOf(GetParam(), 10, 1, [](int x, int) { return x >= 4; });
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(std::make_tuple(rects[0].left, rects[0].right), std::make_tuple(4L, 10L));
}

TEST_P(RegionDepth, ManyRunsPerRowOutgrowTheFirstBuffer) {
    // Opaque on even columns of even rows and odd columns of odd rows: rows
    // differ, so no two rows merge; 41 + 40 runs per pair of rows.
    auto opaque = [](int x, int y) { return (x + y) % 2 == 0; };
    const auto rects = RegionOf(GetParam(), 81, 12, opaque);
    // Even rows have the 41 columns 0, 2 to 80, odd rows the 40 columns 1, 3 to 79; six rows of
    // each make 486 rectangles.
    EXPECT_EQ(rects.size(), 6u * 41 + 6u * 40);
    // Comparing sets of pixels makes the check independent of the order in which the region lists
    // its rectangles.
    std::set<std::pair<int, int>> covered;
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                covered.insert({x, y});
    }
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 81; ++x)
            if (opaque(x, y)) expected.insert({x, y});
    EXPECT_EQ(covered, expected);
}

// These are the depths MakeDib writes; its default branch stores four bytes per pixel and so
// serves only 32.
INSTANTIATE_TEST_SUITE_P(Bits, RegionDepth, ::testing::Values(8, 16, 24, 32));

TEST(MyBitmap, LoadsOnceAndReloads) {
    const std::string file = skintest::GeneratedSkinFolder() + "bk\\bk_style1.bmp";
    CMyBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadImage(file.c_str(), RGB(0, 0, 0)));
    EXPECT_EQ(bitmap.GetSize(), CSize(49, 49));
    HGDIOBJ first = bitmap.GetSafeHandle();
    // A second load is refused and the first handle stays; replacing a picture takes
    // ReloadFromFile.
    EXPECT_FALSE(bitmap.LoadImage(file.c_str(), RGB(0, 0, 0)));
    EXPECT_EQ(bitmap.GetSafeHandle(), first);
    EXPECT_TRUE(bitmap.ReloadFromFile(file.c_str()));
    EXPECT_EQ(bitmap.m_loaded, 1);
    EXPECT_EQ(bitmap.GetBitmapHeight(), 49);
    // A failed reload must leave the bitmap empty, not holding the old picture.
    EXPECT_FALSE(bitmap.ReloadFromFile((skintest::GeneratedSkinFolder() + "none.bmp").c_str()));
    EXPECT_EQ(bitmap.m_loaded, 0);
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
}

TEST(MyBitmap, KeyedCopyLeavesKeyPixelsAlone) {
    CMyBitmap bitmap;
    // Columns 0 and 1 are key, 2 and 3 blue. Drawn at (2, 2), the key part falls on target columns
    // 2 and 3, the blue part on 4 and 5.
    bitmap.Attach(MakeDib(24, 4, 4, [](int x, int y) { return x >= 2; }));
    HDC screen = ::GetDC(nullptr);
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap surface;
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
    // surface compatible with it would have no colours.
    surface.Attach(::CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = target.SelectObject(&surface);
    target.FillSolidRect(0, 0, 8, 8, RGB(0, 255, 0));
    const RECT all = {0, 0, 4, 4};
    bitmap.Draw(&target, 2, 2, &all, kKey, TRUE);
    EXPECT_EQ(target.GetPixel(2, 2), RGB(0, 255, 0)); // key: the green stays
    EXPECT_EQ(target.GetPixel(4, 3), RGB(0, 0, 255)); // opaque: blue
    EXPECT_EQ(target.GetPixel(7, 7), RGB(0, 255, 0)); // outside the copy
    // The same copy without keying overwrites the green that the first one spared.
    bitmap.Draw(&target, 2, 2, &all, kKey, FALSE);
    EXPECT_EQ(target.GetPixel(2, 2), RGB(255, 0, 255)); // plain copy
    // The surface is destroyed before the context, being declared later, and GDI does not delete a
    // bitmap that is still selected.
    target.SelectObject(old);
}

TEST(BmpImageList, CreatedOnceAndMissingFilesAddNothing) {
    CBmpImageList list;
    EXPECT_TRUE(list.CreateOnce(16, 16));
    HIMAGELIST first = list.GetSafeHandle();
    EXPECT_FALSE(list.CreateOnce(16, 16));
    EXPECT_EQ(list.GetSafeHandle(), first);
    EXPECT_EQ(list.m_cellWidth, 16);
    EXPECT_EQ(
        list.AddBitmapFile((skintest::GeneratedSkinFolder() + "tree\\none.bmp").c_str(), kKey), -1);
    // The missing file must not use up an index: the next image added still gets 0.
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(
        list.AddBitmapFile((skintest::GeneratedSkinFolder() + "tree\\ico1.bmp").c_str(), kKey), 0);
    EXPECT_EQ(list.GetImageCount(), 1);
}

TEST(SkinDrawing, UnknownFrameKindDrawsNothing) {
    CSkinRes skin;
    ASSERT_EQ(skin.Load((skintest::GeneratedSkinFolder() + "Skin.ini").c_str()), 1);
    CDC dc;
    // No bitmap is selected, since only the return values are checked and not the pixels.
    dc.CreateCompatibleDC(nullptr);
    const RECT r = {0, 0, 10, 10};
    // 0 and 7 lie just outside the valid kinds, 1 to 6, which the loop below covers.
    EXPECT_EQ(skin.DrawFrame(&dc, r, 0), 0);
    EXPECT_EQ(skin.DrawFrame(&dc, r, 7), 0);
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(skin.DrawFrame(&dc, r, kind), 1) << kind;
    EXPECT_EQ(skin.DrawLogo(&dc, 0, 0), 1);
    skin.FreeAll();
}

} // namespace
