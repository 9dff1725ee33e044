// Image lists: made once, filled from bitmaps with a mask colour, drawn with
// the mask's pixels left out.
#include "Loomframe.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageList, MaskedImagesFromOneBitmapDrawWithTheirMask) {
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));
    EXPECT_FALSE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));

    // Two images side by side: the first blue with a magenta left half, the
    // second all red.
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 16, 8));
    {
        CSelectGuard selected(source, strip);
        source.FillSolidRect(0, 0, 4, 8, RGB(255, 0, 255));
        source.FillSolidRect(4, 0, 4, 8, RGB(0, 0, 255));
        source.FillSolidRect(8, 0, 8, 8, RGB(255, 0, 0));
    }
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.Add(nullptr, RGB(255, 0, 255)), -1);

    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap surface;
    ASSERT_TRUE(surface.CreateCompatibleBitmap(nullptr, 20, 10));
    CSelectGuard selected(target, surface);
    target.FillSolidRect(0, 0, 20, 10, RGB(0, 255, 0));
    EXPECT_TRUE(list.Draw(&target, 0, POINT{1, 1}, ILD_TRANSPARENT));
    EXPECT_TRUE(list.Draw(&target, 1, POINT{10, 1}, ILD_TRANSPARENT));
    EXPECT_EQ(target.GetPixel(2, 2), RGB(0, 255, 0)); // the mask colour left out
    EXPECT_EQ(target.GetPixel(6, 2), RGB(0, 0, 255));
    EXPECT_EQ(target.GetPixel(12, 2), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(19, 9), RGB(0, 255, 0));

    EXPECT_TRUE(list.DeleteImageList());
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.DeleteImageList());
}

} // namespace
