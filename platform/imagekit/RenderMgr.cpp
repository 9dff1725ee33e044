/*
 * Draws bitmaps and text into a caller's device context with GDI and keeps nothing between calls.
 * The three bitmap calls share one path: bad arguments return early, SourcePart cuts the wanted
 * rectangle to the bitmap, an empty part ends the call, and a temporary memory DC holds the bitmap
 * while one blit runs. They differ in that last blit. The text call borrows the target DC itself,
 * so it saves the DC's state first.
 */
#include "RenderMgr.h"

namespace {

// The part of the bitmap a call draws: a width or height of 0 reaches the
// bitmap's edge; the part never leaves the bitmap.
CRect SourcePart(CBitmap* bitmap, int srcX, int srcY, int width, int height) {
    // With a 4 x 3 bitmap and srcX 1, a width of 0 or of 10 both give 3 columns.
    CSize size = bitmap->GetSize();
    int w = width > 0 ? width : size.cx - srcX;
    int h = height > 0 ? height : size.cy - srcY;
    if (srcX + w > size.cx) w = size.cx - srcX;
    if (srcY + h > size.cy) h = size.cy - srcY;
    // An offset past the edge makes the size negative; it becomes 0 here, so callers see an empty
    // rectangle and stop.
    return CRect(srcX, srcY, srcX + (w > 0 ? w : 0), srcY + (h > 0 ? h : 0));
}

} // namespace

void RenderMgr::DrawCBitmapToDC(CDC* dc, CBitmap* bitmap, int x, int y, int srcX, int srcY,
                                int width, int height, unsigned long rop) {
    if (!dc || !bitmap || !bitmap->m_hObject) return;
    CRect part = SourcePart(bitmap, srcX, srcY, width, height);
    if (part.IsRectEmpty()) return;
    CDC source;
    source.CreateCompatibleDC(dc);
    // Declared after the DC, so it is destroyed before the DC is.
    CSelectGuard select(source, *bitmap);
    dc->BitBlt(x, y, part.Width(), part.Height(), &source, part.left, part.top, rop);
}

void RenderMgr::DrawCBitmapToDCWithColorMask(CDC* dc, CBitmap* bitmap, unsigned long maskColour,
                                             int x, int y, int srcX, int srcY, int srcWidth,
                                             int srcHeight, int destWidth, int destHeight) {
    if (!dc || !bitmap || !bitmap->m_hObject) return;
    CRect part = SourcePart(bitmap, srcX, srcY, srcWidth, srcHeight);
    if (part.IsRectEmpty()) return;
    CDC source;
    source.CreateCompatibleDC(dc);
    CSelectGuard select(source, *bitmap);
    // The fallback size is the part after cutting, not the size asked for, so nothing is stretched
    // by accident.
    dc->TransparentBlt(x, y, destWidth > 0 ? destWidth : part.Width(),
                       destHeight > 0 ? destHeight : part.Height(), &source, part.left, part.top,
                       part.Width(), part.Height(), static_cast<UINT>(maskColour));
}

void RenderMgr::DrawAlphaCBitmapToDC(CDC* dc, CBitmap* bitmap, int x, int y, int width, int height,
                                     int srcX, int srcY, unsigned char alpha) {
    if (!dc || !bitmap || !bitmap->m_hObject || alpha == 0) return;
    CRect part = SourcePart(bitmap, srcX, srcY, width, height);
    if (part.IsRectEmpty()) return;
    CDC source;
    source.CreateCompatibleDC(dc);
    CSelectGuard select(source, *bitmap);
    // The 0 in the last field turns per-pixel alpha off: only the constant counts.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
    dc->AlphaBlend(x, y, part.Width(), part.Height(), &source, part.left, part.top, part.Width(),
                   part.Height(), blend);
}

void RenderMgr::DrawTextToDC(CDC* dc, std::string face, int size, std::string text, CRect& rect,
                             unsigned long colour, unsigned format) {
    if (!dc || !dc->m_hDC) return;
    CFont font;
    font.CreateFont(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    // Declared after the font, so both guards end before the font is destroyed.
    CSaveDCGuard saved(*dc);
    CSelectGuard select(*dc, font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(static_cast<COLORREF>(colour));
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &rect, format);
}
