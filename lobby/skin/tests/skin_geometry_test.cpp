// Placement of the skin's pieces and the skinned frame's hit test.
#include "SkinGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using skingeo::Blit;

namespace {

// "sx,sy,sw,sh>dx,dy" for every copy, in order.
std::vector<std::string> Describe(const std::vector<Blit>& blits) {
    // Only the source has a size: the copies are not scaled, so it is the size at the destination
    // too. Comparing the list in order also pins the drawing order, on which overlapping pieces
    // depend.
    std::vector<std::string> out;
    for (const Blit& b : blits) {
        out.push_back(std::to_string(b.source.left) + "," + std::to_string(b.source.top) + "," +
                      std::to_string(b.source.Width()) + "," + std::to_string(b.source.Height()) +
                      ">" + std::to_string(b.dest.x) + "," + std::to_string(b.dest.y));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(NinePatch, ThirtyOneSquareIsFourCornersCoveringItExactly) {
    // The near corners are 16 pixels and the far ones 15, taken from 34 on in the picture. 16 + 15
    // = 31 leaves nothing between them, so there are no edge tiles and no fill.
    const skingeo::NinePatchPlan plan = skingeo::PlanNinePatch(0, 0, 31, 31);
    EXPECT_EQ(Describe(plan.blits),
              (Lines{"0,0,16,16>0,0", "0,34,16,15>0,16", "34,0,15,16>16,0", "34,34,15,15>16,16"}));
    EXPECT_TRUE(plan.fill.IsRectEmpty());
}

TEST(NinePatch, FortySquareGetsOneTilePerEdgeUnderTheCorners) {
    // 40 - 31 leaves 9 pixels between the corners, less than one tile of 16. The tile is not cut:
    // the top one runs from 16 to 32, past the far corner's start at 25. The corners therefore
    // come last in the list and paint over the excess.
    const skingeo::NinePatchPlan plan = skingeo::PlanNinePatch(0, 0, 40, 40);
    EXPECT_EQ(Describe(plan.blits),
              (Lines{"17,0,16,16>16,0", "17,34,16,15>16,25", "0,17,16,16>0,16", "34,17,15,16>25,16",
                     "0,0,16,16>0,0", "0,34,16,15>0,25", "34,0,15,16>25,0", "34,34,15,15>25,25"}));
    // The fill begins after the near corners and ends where the far ones start, at 40 - 15 = 25.
    EXPECT_EQ(plan.fill, CRect(16, 16, 25, 25));
}

TEST(NinePatch, HundredBySixtyTilesEachEdgeAndFillsTheInside) {
    // A start other than 0,0 shifts the destinations only; the source positions are the same as
    // above. The last top tile begins at 90 and reaches 106, and the right corner drawn at 95
    // covers its end.
    const skingeo::NinePatchPlan plan = skingeo::PlanNinePatch(10, 20, 110, 80);
    // inside 68 x 28: 5 tiles across, 2 down
    EXPECT_EQ(
        Describe(plan.blits),
        (Lines{"17,0,16,16>26,20", "17,34,16,15>26,65", "17,0,16,16>42,20", "17,34,16,15>42,65",
               "17,0,16,16>58,20", "17,34,16,15>58,65", "17,0,16,16>74,20", "17,34,16,15>74,65",
               "17,0,16,16>90,20", "17,34,16,15>90,65", "0,17,16,16>10,36", "34,17,15,16>95,36",
               "0,17,16,16>10,52", "34,17,15,16>95,52", "0,0,16,16>10,20", "0,34,16,15>10,65",
               "34,0,15,16>95,20", "34,34,15,15>95,65"}));
    EXPECT_EQ(plan.fill, CRect(26, 36, 95, 65));
}

TEST(TileH, TenWideImageOverTwentyFivePixels) {
    // The last copy is cut to the 5 pixels that are left, not squeezed. A width of 20 takes two
    // whole copies with no empty third. The height comes from the rectangle, 8 and then 6.
    EXPECT_EQ(Describe(skingeo::PlanTileH(CRect(0, 0, 25, 8), 10)),
              (Lines{"0,0,10,8>0,0", "0,0,10,8>10,0", "0,0,5,8>20,0"}));
    EXPECT_EQ(Describe(skingeo::PlanTileH(CRect(5, 2, 25, 8), 10)),
              (Lines{"0,0,10,6>5,2", "0,0,10,6>15,2"}));
}

TEST(TileH, ImageWithoutWidthDrawsNothing) {
    // A tile without width would never move the position forward, so the plan has to be empty.
    EXPECT_TRUE(skingeo::PlanTileH(CRect(0, 0, 25, 8), 0).empty());
}

TEST(ThreeSliceH, ThirtyWideImageOverTwentyFiveAndTwentyPixels) {
    // A slice is a third of the picture, 10 pixels. In 25 pixels the left and middle slices leave
    // 5, filled with the last 5 columns of the picture (25 to 30), so its right edge stays
    // visible. In 20 pixels no middle slice fits. The height is the picture's 12, not the
    // rectangle's 50.
    EXPECT_EQ(Describe(skingeo::PlanThreeSliceH(CRect(0, 0, 25, 50), 30, 12)),
              (Lines{"0,0,10,12>0,0", "10,0,10,12>10,0", "25,0,5,12>20,0"}));
    EXPECT_EQ(Describe(skingeo::PlanThreeSliceH(CRect(0, 0, 20, 50), 30, 12)),
              (Lines{"0,0,10,12>0,0", "20,0,10,12>10,0"}));
}

TEST(ThreeSliceH, NarrowImagesAndRectanglesStayInside) {
    // Pictures 1 and 2 pixels wide have no slice: nothing, and no endless loop.
    EXPECT_TRUE(skingeo::PlanThreeSliceH(CRect(0, 0, 25, 8), 1, 8).empty());
    EXPECT_TRUE(skingeo::PlanThreeSliceH(CRect(0, 0, 25, 8), 2, 8).empty());
    // A rectangle narrower than a slice: the left slice cut at its edge.
    EXPECT_EQ(Describe(skingeo::PlanThreeSliceH(CRect(100, 0, 106, 8), 30, 12)),
              (Lines{"0,0,6,12>100,0"}));
    // Runs through the widths around one, two and more slices, from a left edge other than 0. At
    // width 0 the three checks cannot all hold for a copy, so the plan must be empty there.
    for (int width = 0; width < 70; ++width) {
        for (const Blit& b : skingeo::PlanThreeSliceH(CRect(7, 0, 7 + width, 8), 30, 12)) {
            EXPECT_GE(b.dest.x, 7) << width;
            EXPECT_LE(b.dest.x + b.source.Width(), 7 + width) << width;
            EXPECT_GT(b.source.Width(), 0) << width;
        }
    }
}

// ---- the skinned frame ------------------------------------------------------------

skingeo::FrameLayout Frame(int width, int height) {
    skingeo::FrameLayout f;
    f.width = width;
    f.height = height;
    f.left = 6;
    f.right = 30;
    f.bottom = 27;
    f.title = 30;
    // Four cells of 16, so each caption button is 16 wide.
    f.buttonStripWidth = 64;
    f.buttonHeight = 18;
    return f;
}

TEST(SkinFrame, ButtonsCountFromTheRightBorder) {
    const skingeo::FrameLayout f = Frame(400, 300);
    // The right edge is 400 - 30 = 370 and the left one 370 - 16 = 354; the top is 5 and the
    // bottom 5 + 18 = 23. Each further button lies 16 more to the left.
    EXPECT_EQ(skingeo::CaptionButtonRect(f, skingeo::kButtonClose), CRect(354, 5, 370, 23));
    EXPECT_EQ(skingeo::CaptionButtonRect(f, skingeo::kButtonMax), CRect(338, 5, 354, 23));
    EXPECT_EQ(skingeo::CaptionButtonRect(f, skingeo::kButtonMin), CRect(322, 5, 338, 23));
    // After a resize the buttons follow the new width.
    EXPECT_EQ(skingeo::CaptionButtonRect(Frame(600, 300), skingeo::kButtonClose),
              CRect(554, 5, 570, 23));
    skingeo::FrameLayout none = f;
    // Without a strip there is no cell width, and the rectangle has to be empty, not merely
    // misplaced.
    none.buttonStripWidth = 0;
    EXPECT_TRUE(skingeo::CaptionButtonRect(none, skingeo::kButtonClose).IsRectEmpty());
}

struct HitCase {
    int x, y;
    int sizable, expected, fixed; // hit code of a sizable window, of a fixed-size one
};

// The numbers are the Win32 hit codes: 1 client, 2 caption, 3 system menu, 8 minimise, 9 maximise,
// 20 close and 10 to 17 the sizing edges and corners. Where sizing is off, the border points
// answer 1, so a press there starts no sizing.
TEST(SkinFrame, HitTestTable) {
    const skingeo::FrameLayout f = Frame(400, 300);
    // W 400, H 300, L 6, R 30, B 27, T 30; buttons 16 wide from x 322 to 370.
    const HitCase cases[] = {
        {360, 10, 1, 20, 20}, // close
        {330, 10, 1, 8, 8},   // minimise
        {345, 10, 1, 9, 9},   // maximise
        {8, 6, 1, 3, 3},      // system menu icon
        {2, 2, 1, 13, 1},     // top-left corner (outside the icon)
        {397, 2, 1, 14, 1},   // top-right (past the caption, which ends at W - R)
        {2, 290, 1, 16, 1},   // bottom-left
        {390, 290, 1, 17, 1}, // bottom-right
        {2, 150, 1, 10, 1},   // left
        {380, 150, 1, 11, 1}, // right
        {200, 290, 1, 15, 1}, // bottom
        {200, 2, 1, 12, 1},   // top
        {200, 15, 1, 2, 2},   // caption
        {200, 150, 1, 1, 1},  // client
    };
    for (const HitCase& c : cases) {
        // Made anew for each point, so the maximised flag set at the end does not reach the next
        // one.
        skingeo::FrameFlags flags;
        flags.sizable = true;
        flags.minimizeBox = flags.maximizeBox = true;
        EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(c.x, c.y)), c.expected)
            << "sizable at " << c.x << "," << c.y;
        flags.sizable = false;
        EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(c.x, c.y)), c.fixed)
            << "fixed at " << c.x << "," << c.y;
        // Sizable is switched on again, so that the maximised flag alone has to suppress the
        // sizing codes. The result must equal that of a fixed-size window.
        flags.sizable = true;
        flags.maximized = true;
        EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(c.x, c.y)), c.fixed)
            << "maximised at " << c.x << "," << c.y;
    }
}

TEST(SkinFrame, ButtonsWithoutTheirBoxOrBitmapAreNoHitArea) {
    const skingeo::FrameLayout f = Frame(400, 300);
    skingeo::FrameFlags flags; // no minimise or maximise box
    // The point lies inside the minimise button's rectangle, yet without the box it belongs to the
    // caption and can drag the window.
    EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(330, 10)), 2);
    EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(345, 10)), 2);
    // Now the boxes exist but their buttons are not shown; both conditions are needed for a
    // button's hit code.
    flags.minimizeBox = flags.maximizeBox = true;
    flags.minButtonShown = flags.maxButtonShown = false;
    EXPECT_EQ(skingeo::FrameHitTest(f, flags, CPoint(330, 10)), 2);
    skingeo::FrameLayout bare = f;
    bare.buttonStripWidth = 0; // no close strip at all
    EXPECT_EQ(skingeo::FrameHitTest(bare, flags, CPoint(360, 10)), 2);
}

} // namespace
