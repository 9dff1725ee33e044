// clang-format off
#include "SkinButtonPaint.h"
#include <gdiplus.h>
// clang-format on

namespace skinbutton {

namespace {

// One font shared by the buttons, created at the first call and kept afterwards: DrawCaption
// selects it but must not delete it.
HFONT ButtonFont() {
    static HFONT font =
        ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    return font;
}

void DrawCaption(const DRAWITEMSTRUCT* item) {
    char text[128] = "";
    ::GetWindowTextA(item->hwndItem, text, sizeof(text));
    if (!text[0]) return;
    // A copy, so the one-pixel shift that makes a pressed caption look sunk leaves the item's
    // rectangle as it was.
    RECT r = item->rcItem;
    if (item->itemState & ODS_SELECTED) ::OffsetRect(&r, 1, 1);
    HGDIOBJ old = ::SelectObject(item->hDC, ButtonFont());
    ::SetBkMode(item->hDC, TRANSPARENT);
    ::SetTextColor(item->hDC,
                   (item->itemState & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(16, 52, 110));
    ::DrawTextA(item->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(item->hDC, old);
}

void Fill(const DRAWITEMSTRUCT* item, COLORREF fill) {
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(item->hDC, &item->rcItem, brush);
    ::DeleteObject(brush);
}

} // namespace

// Disabled is tested first, so a button that is both disabled and pressed gets cell 3. The hover
// cell, 1, is not returned.
int CellFor(const DRAWITEMSTRUCT* item) {
    if (item->itemState & ODS_DISABLED) return 3;
    if (item->itemState & ODS_SELECTED) return 2;
    return 0;
}

void PaintStrip(const DRAWITEMSTRUCT* item, Gdiplus::Image* strip, COLORREF fill, bool caption) {
    Fill(item, fill);
    // Below 4 pixels the cell width would come out as 0. The division rounds down: a strip 90 wide
    // has cells of 22, so the pressed cell starts at 44 and the last 2 columns stay unused.
    if (strip && strip->GetWidth() >= 4) {
        const int cellWidth = static_cast<int>(strip->GetWidth()) / 4;
        const RECT& r = item->rcItem;
        Gdiplus::Graphics graphics(item->hDC);
        graphics.DrawImage(strip, Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                           CellFor(item) * cellWidth, 0, cellWidth,
                           static_cast<int>(strip->GetHeight()), Gdiplus::UnitPixel);
    }
    // The Graphics object has ended with its block, so plain GDI has the device context to itself
    // again. The caption is drawn even without a strip.
    if (caption) DrawCaption(item);
}

void PaintImages(const DRAWITEMSTRUCT* item, Gdiplus::Image* normal, Gdiplus::Image* pressed,
                 Gdiplus::Image* disabled, COLORREF fill) {
    Fill(item, fill);
    const int cell = CellFor(item);
    Gdiplus::Image* image = cell == 3 ? disabled : cell == 2 ? pressed : normal;
    // A missing pressed or disabled picture falls back to the normal one; if that is missing too,
    // the plain fill remains.
    if (!image) image = normal;
    if (!image) return;
    const RECT& r = item->rcItem;
    Gdiplus::Graphics graphics(item->hDC);
    graphics.DrawImage(image, static_cast<INT>(r.left), static_cast<INT>(r.top),
                       static_cast<INT>(r.right - r.left), static_cast<INT>(r.bottom - r.top));
}

} // namespace skinbutton
