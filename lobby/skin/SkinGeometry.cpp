/*
 * Computes where skin pieces go and what a point on a frame hits, without drawing anything. The
 * planners return source rectangles with target points, and a caller must draw them in list order,
 * since later pieces may cover earlier ones. Caption buttons are placed by one function that the
 * hit test also uses.
 */
#include "SkinGeometry.h"

#include <algorithm>

namespace skingeo {

namespace {

// Source cells of the nine-cell picture: columns (and rows) 0-15, 17-32,
// 34-48.
constexpr int kCellStart[3] = {0, 17, 34};
// The last column and row are one pixel smaller, which is why the right and bottom pieces are
// placed at the edge minus 15.
constexpr int kCellSize[3] = {16, 16, 15};
constexpr int kStep = 16;

CRect Cell(int column, int row) {
    return CRect(kCellStart[column], kCellStart[row], kCellStart[column] + kCellSize[column],
                 kCellStart[row] + kCellSize[row]);
}

} // namespace

NinePatchPlan PlanNinePatch(int left, int top, int right, int bottom) {
    NinePatchPlan plan;
    const int w = right - left - 2 * kStep;
    const int h = bottom - top - 2 * kStep;
    if (w > 0) {
        // One tile more than fits whole is planned, so no gap remains. From 0 to 100, w is 68 and
        // five tiles run from 16 to 96, under the right corner that starts at 85. The extra tile
        // never passes the right edge.
        for (int k = 0; k < w / kStep + 1; ++k) {
            const int x = left + kStep + kStep * k;
            plan.blits.push_back({Cell(1, 0), CPoint(x, top)});
            plan.blits.push_back({Cell(1, 2), CPoint(x, bottom - 15)});
        }
    }
    if (h > 0) {
        for (int k = 0; k < h / kStep + 1; ++k) {
            const int y = top + kStep + kStep * k;
            plan.blits.push_back({Cell(0, 1), CPoint(left, y)});
            plan.blits.push_back({Cell(2, 1), CPoint(right - 15, y)});
        }
    }
    // The corners come last because they must cover the ends of the edge tiles.
    plan.blits.push_back({Cell(0, 0), CPoint(left, top)});
    plan.blits.push_back({Cell(0, 2), CPoint(left, bottom - 15)});
    plan.blits.push_back({Cell(2, 0), CPoint(right - 15, top)});
    plan.blits.push_back({Cell(2, 2), CPoint(right - 15, bottom - 15)});
    plan.fill = CRect(left + kStep, top + kStep, right - 15, bottom - 15);
    // A small frame can give an inverted rectangle; it is reset to zeros.
    if (plan.fill.IsRectEmpty()) plan.fill.SetRectEmpty();
    return plan;
}

std::vector<Blit> PlanTileH(const CRect& rect, int imageWidth) {
    std::vector<Blit> blits;
    const int h = rect.bottom - rect.top;
    if (imageWidth <= 0 || h <= 0) return blits;
    int x = rect.left;
    // The loop stops before the last piece, which is then cut to fit: a 30 pixel image over 100
    // pixels gives tiles at 0, 30 and 60 and a 10 pixel piece at 90.
    for (; x < rect.right - imageWidth; x += imageWidth)
        blits.push_back({CRect(0, 0, imageWidth, h), CPoint(x, rect.top)});
    if (rect.right - x > 0) blits.push_back({CRect(0, 0, rect.right - x, h), CPoint(x, rect.top)});
    return blits;
}

std::vector<Blit> PlanThreeSliceH(const CRect& rect, int imageWidth, int imageHeight) {
    std::vector<Blit> blits;
    const int s = imageWidth / 3;
    if (s <= 0 || imageHeight <= 0 || rect.right <= rect.left) return blits;
    // A rectangle narrower than a slice shows the left slice cut at its edge.
    blits.push_back({CRect(0, 0, std::min<int>(s, rect.right - rect.left), imageHeight),
                     CPoint(rect.left, rect.top)});
    // With a 90 pixel image over 100 pixels, the middle slice repeats at 30 and 60.
    int x = rect.left + s;
    for (; x < rect.right - s; x += s)
        blits.push_back({CRect(s, 0, 2 * s, imageHeight), CPoint(x, rect.top)});
    // The end piece is taken from the image's right edge, so the outer border survives a cut: in
    // that example 10 pixels remain and columns 80 to 89 are used.
    const int rest = static_cast<int>(rect.right) - x;
    if (rest > 0)
        blits.push_back(
            {CRect(imageWidth - rest, 0, imageWidth, imageHeight), CPoint(x, rect.top)});
    return blits;
}

CRect CaptionButtonRect(const FrameLayout& frame, CaptionButton button) {
    // The strip holds four equal parts, and one part is a button's width. With width 400, right
    // border 4 and strip 80, the button of value 1 spans 356 to 376.
    const int b = frame.buttonStripWidth / 4;
    if (b <= 0) return CRect();
    const int r = frame.width - frame.right - b * static_cast<int>(button);
    return CRect(r - b, 5, r, frame.buttonHeight + 5);
}

int FrameHitTest(const FrameLayout& f, const FrameFlags& flags, const CPoint& p) {
    // PtInRect leaves out the right and bottom edges, so areas that share an edge never both claim
    // a point.
    auto in = [&p](int l, int t, int r, int b) { return CRect(l, t, r, b).PtInRect(p); };
    // The order decides overlaps: the buttons and the icon lie inside the caption area, so they
    // are tested before it. A minimize or maximize button that is not shown falls through to the
    // later tests.
    if (CaptionButtonRect(f, kButtonClose).PtInRect(p)) return kHitClose;
    if (flags.minimizeBox && flags.minButtonShown && CaptionButtonRect(f, kButtonMin).PtInRect(p))
        return kHitMinButton;
    if (flags.maximizeBox && flags.maxButtonShown && CaptionButtonRect(f, kButtonMax).PtInRect(p))
        return kHitMaxButton;
    if (in(f.left, 5, f.left + flags.smallIconWidth, 5 + flags.smallIconHeight)) return kHitSysMenu;
    const int W = f.width, H = f.height, L = f.left, R = f.right, B = f.bottom, T = f.title;
    // A maximized or fixed-size frame has no resize edges; points there end as caption or client.
    if (flags.sizable && !flags.maximized) {
        if (in(0, 0, L, T)) return kHitTopLeft;
        if (in(W - L, 0, W, T)) return kHitTopRight;
        if (in(0, H - B, L, H)) return kHitBottomLeft;
        if (in(W - R, H - B, W, H)) return kHitBottomRight;
        if (in(0, T, L, H - B)) return kHitLeft;
        if (in(W - R, T, W, H - B)) return kHitRight;
        if (in(L, H - B, W - R, H)) return kHitBottom;
        if (in(L, 0, W - R, 5)) return kHitTop;
    }
    if (in(L, 5, W - R, T)) return kHitCaption;
    return kHitClient;
}

} // namespace skingeo
