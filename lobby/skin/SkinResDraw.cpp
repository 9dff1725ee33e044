// The skin's drawing: nine-cell frames, tiled and three-slice strips, the
// logo. Placement comes from SkinGeometry; this file only copies pixels.
#include "SkinRes.h"

#include "DC.h"
#include "SkinGeometry.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

namespace {

// Copies each planned piece at its own size. An empty plan returns before a Graphics object is
// created.
void DrawImageBlits(CDC* dc, Gdiplus::Image* image, const std::vector<skingeo::Blit>& blits) {
    if (!dc || !image || blits.empty()) return;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    for (const skingeo::Blit& blit : blits) {
        const int width = blit.source.Width(), height = blit.source.Height();
        // The destination size is given explicitly and equals the source size in pixels. Without
        // it GDI+ would scale the picture by its stored resolution against that of the device.
        graphics.DrawImage(image, Gdiplus::Rect(blit.dest.x, blit.dest.y, width, height),
                           blit.source.left, blit.source.top, width, height, Gdiplus::UnitPixel);
    }
}

// A null image counts as 0 wide, for which the planners give no pieces, so callers need no null
// test of their own.
int ImageWidth(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int ImageHeight(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

} // namespace

// The result is 1 even when nothing could be drawn. Without a usable bitmap the pieces are skipped
// but the inside is still filled.
int CSkinRes::DrawNinePatch(CMyBitmap* bitmap, CDC* dc, int left, int top, int right, int bottom,
                            COLORREF colour) {
    if (!dc) return 1;
    const skingeo::NinePatchPlan plan = skingeo::PlanNinePatch(left, top, right, bottom);
    if (bitmap && bitmap->GetSafeHandle()) {
        // The plan's order must be kept: the edge tiles come first and the corners then cover
        // their ends.
        for (const skingeo::Blit& blit : plan.blits)
            bitmap->DrawPlain(dc, blit.dest.x, blit.dest.y, &blit.source);
    }
    if (!plan.fill.IsRectEmpty()) dc->FillSolidRect(&plan.fill, colour);
    return 1;
}

int CSkinRes::FillStateColor(CDC* dc, const RECT& rect, int kind) {
    const COLORREF colour = kind == 1 ? m_bkColor1 : kind == 2 ? m_bkColor2 : RGB(200, 200, 200);
    if (dc) dc->FillSolidRect(&rect, colour);
    return 1;
}

int CSkinRes::DrawFrame(CDC* dc, const RECT& rect, int kind) {
    switch (kind) {
    case 1:
        // Loaded passes null for a bitmap that did not load, which leaves just the fill. Kinds 1
        // and 3 differ in their bitmap but share the second background colour.
        return DrawNinePatch(Loaded(m_bkStyle1), dc, rect.left, rect.top, rect.right, rect.bottom,
                             m_bkColor2);
    case 2:
        return TileImageH(dc, rect, m_topBk);
    case 3:
        return DrawNinePatch(Loaded(m_bkStyle2), dc, rect.left, rect.top, rect.right, rect.bottom,
                             m_bkColor2);
    case 4:
        return Draw3SliceH(dc, rect, m_tabBk);
    case 5:
        return Draw3SliceH(dc, rect, m_listTop);
    case 6:
        return Draw3SliceH(dc, rect, m_roomTop);
    default:
        return 0;
    }
}

int CSkinRes::TileImageH(CDC* dc, const RECT& rect, Gdiplus::Image* image) {
    DrawImageBlits(dc, image, skingeo::PlanTileH(CRect(rect), ImageWidth(image)));
    return 1;
}

// Returns 1 even when the image is null or too narrow to slice: one 2 pixels wide draws nothing.
int CSkinRes::Draw3SliceH(CDC* dc, const RECT& rect, Gdiplus::Image* image) {
    DrawImageBlits(dc, image,
                   skingeo::PlanThreeSliceH(CRect(rect), ImageWidth(image), ImageHeight(image)));
    return 1;
}

int CSkinRes::DrawLogo(CDC* dc, int x, int y) {
    // Unlike the strips and frames, a missing logo or device context is reported to the caller as
    // 0.
    if (!m_logo || !dc) return 0;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.DrawImage(m_logo, Gdiplus::Rect(x, y, ImageWidth(m_logo), ImageHeight(m_logo)), 0, 0,
                       ImageWidth(m_logo), ImageHeight(m_logo), Gdiplus::UnitPixel);
    return 1;
}
