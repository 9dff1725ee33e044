// Where the skin's pieces go: the nine-cell frame, horizontal tiling, the
// three-slice strip, and the skinned window frame's caption buttons and hit
// test. Plain functions over rectangles, without drawing, so that the
// drawing code and its tests share one account of the placement.
//
// Rectangles are half-open (right and bottom outside). Any thread.
#pragma once

#include "Geometry.h"

#include <vector>

namespace skingeo {

// One copy: the source part (within the picture) goes to dest (its top-left
// corner; the size is the source part's).
struct Blit {
    CRect source;
    CPoint dest;
};

// The nine-cell frame over (left, top, right, bottom) from a 49 x 49 source
// cut at columns and rows 16 and 33: edge tiles, then the four corners over
// their ends; fill is the inside to paint with the frame's colour (empty
// when there is none).
struct NinePatchPlan {
    std::vector<Blit> blits;
    CRect fill;
};
NinePatchPlan PlanNinePatch(int left, int top, int right, int bottom);

// The image (imageWidth wide) repeated across rect at its own size, the last
// piece cut at rect's right edge; rows are as high as rect. An image 0 wide
// gives nothing.
std::vector<Blit> PlanTileH(const CRect& rect, int imageWidth);

// The image spread across rect in three slices (a third of its width each,
// never scaled): its left slice, middle slices repeated, then its rightmost
// columns ending at rect's right edge. Nothing lands outside rect's left and
// right edges; a picture under 3 pixels wide gives nothing.
std::vector<Blit> PlanThreeSliceH(const CRect& rect, int imageWidth, int imageHeight);

// ---- the skinned frame -------------------------------------------------------

// Hit codes (the system's HT values).
enum HitCode {
    kHitClient = 1,
    kHitCaption = 2,
    kHitSysMenu = 3,
    kHitMinButton = 8,
    kHitMaxButton = 9,
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
    kHitClose = 20,
};

struct FrameLayout {
    int width = 0, height = 0;                      // the window's size
    int left = 0, right = 0, bottom = 0, title = 0; // border widths and caption height
    int buttonStripWidth = 0; // the close button's four-cell strip, 0 when not loaded
    int buttonHeight = 0;
};

enum CaptionButton { kButtonClose = 0, kButtonMax = 1, kButtonMin = 2 };

// The caption button's rectangle relative to the window's top-left corner:
// a quarter of the strip wide, from y 5 to height + 5, counted from the
// right border. Empty when the strip is not loaded.
CRect CaptionButtonRect(const FrameLayout& frame, CaptionButton button);

struct FrameFlags {
    bool sizable = false, minimizeBox = false, maximizeBox = false, maximized = false;
    bool minButtonShown = true, maxButtonShown = true; // the bitmaps loaded
    int smallIconWidth = 16, smallIconHeight = 16;
};

// The hit code of a point relative to the window's top-left corner.
int FrameHitTest(const FrameLayout& frame, const FrameFlags& flags, const CPoint& point);

} // namespace skingeo
