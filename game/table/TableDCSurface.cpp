/*
 * Draws one table composition into a DC lent by the caller. The constructor sets the text mode,
 * colour and font that the drawing starts from; MeasureText and DrawText select a font of their
 * own and put the earlier one back before they return. The notice strip is put together in a
 * memory DC and then copied over in one step, so its half-drawn states never reach the target. Dim
 * works on everything drawn so far, so it has to come after the pictures it should darken.
 */
#include "TableDCSurface.h"

#include "CxImage.h"
#include "ImageSet.h"
#include "RenderMgr.h"

#include <optional>

// Members are destroyed in reverse order: the font is deselected, then deleted, then the DC's
// state is restored. Another order of declaration would try to delete a font that is still
// selected.
CTableDCSurface::CTableDCSurface(CDC& dc, CImageSet* images, CxImage* background, int width,
                                 int height)
    : m_dc(dc), m_images(images), m_background(background), m_width(width), m_height(height),
      m_saved(dc), m_font("宋体", 14, FW_NORMAL), m_fontSelection(dc, m_font.Font()) {
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(0x00FFFF);
}

void CTableDCSurface::DrawSlot(int slot, int x, int y, const TableRect* clip) {
    CxImage* image = m_images ? m_images->Image(slot) : nullptr;
    if (!image) return;
    RECT r;
    if (clip) r = {clip->left, clip->top, clip->right, clip->bottom};
    // The two -1 arguments keep the picture's own size. Without a clip r stays unset, so its
    // address must not be passed.
    image->Draw(m_dc.m_hDC, x, y, -1, -1, clip ? &r : nullptr, false);
}

void CTableDCSurface::DrawBackground(const TableRect* clip) {
    if (!m_background) return;
    RECT r;
    if (clip) r = {clip->left, clip->top, clip->right, clip->bottom};
    m_background->Draw(m_dc.m_hDC, 0, 0, -1, -1, clip ? &r : nullptr, false);
}

void CTableDCSurface::DrawNoticeStrip(const std::string& text, int x0, int offset) {
    const int stripWidth = 249, top = 131;
    CTableFontGuard font("宋体", 14, 0);
    CTableMemoryDCGuard strip(m_dc);
    CSelectGuard stripFont(strip.DC(), font.Font());
    // The text's height; an empty text still repaints one line of the strip.
    CRect measured(0, 0, 0, 0);
    strip.DC().DrawText(text.empty() ? " " : text.c_str(), -1, &measured,
                        DT_CALCRECT | DT_SINGLELINE);
    const int height = measured.Height();
    // The strip's own picture: the desk under it, the text over that.
    CTableBitmapGuard bitmap(m_dc, stripWidth, height);
    // Declared after the bitmap, so the selection ends before the bitmap is deleted.
    CSelectGuard stripBitmap(strip.DC(), bitmap.Bitmap());
    // The negative origin puts the piece of desk that lies at (x0, top) on the strip's corner, so
    // the strip joins its surroundings without a seam.
    if (m_background) m_background->Draw(strip.DC().m_hDC, -x0, -top, -1, -1, nullptr, false);
    strip.DC().SetBkMode(TRANSPARENT);
    strip.DC().SetTextColor(0xFFF7BD);
    // The text enters from the right: offset 0 starts it at 249, just outside the strip, and
    // offset 249 starts it at the left edge.
    CRect place(stripWidth - offset, 0, stripWidth - offset + measured.Width(), height);
    if (!text.empty()) strip.DC().DrawText(text.c_str(), -1, &place, DT_SINGLELINE);
    m_dc.BitBlt(x0, top, stripWidth, height, &strip.DC(), 0, 0, SRCCOPY);
}

TableSize CTableDCSurface::MeasureText(const TableFont& font, const std::string& text,
                                       unsigned flags, int maxWidth) {
    CTableFontGuard made(font.face, font.height, font.weight);
    CSelectGuard selection(m_dc, made.Font());
    CRect r(0, 0, maxWidth, 0);
    // DT_CALCRECT draws nothing and only fits r to the text.
    m_dc.DrawText(text.c_str(), -1, &r, DT_CALCRECT | flags);
    return {r.Width(), r.Height()};
}

void CTableDCSurface::DrawText(const TableFont& font, const std::string& text,
                               const TableRect& rect, uint32_t colour, unsigned flags) {
    CTableFontGuard made(font.face, font.height, font.weight);
    CSelectGuard selection(m_dc, made.Font());
    const COLORREF previous = m_dc.SetTextColor(colour);
    CRect r(rect.left, rect.top, rect.right, rect.bottom);
    m_dc.DrawText(text.c_str(), -1, &r, flags);
    m_dc.SetTextColor(previous);
}

void CTableDCSurface::RenderText(const std::string& face, int size, const std::string& text,
                                 const TableRect& rect, uint32_t colour, unsigned flags) {
    CRect r(rect.left, rect.top, rect.right, rect.bottom);
    RenderMgr::DrawTextToDC(&m_dc, face, size, text, r, colour, flags);
}

void CTableDCSurface::Dim() {
    CTableBitmapGuard copy(m_dc, m_width, m_height);
    {
        // The inner scope deselects the copy before it is handed on, since a bitmap can be
        // selected into only one DC at a time.
        CTableMemoryDCGuard copyDC(m_dc);
        CSelectGuard selection(copyDC.DC(), copy.Bitmap());
        copyDC.DC().BitBlt(0, 0, m_width, m_height, &m_dc, 0, 0, SRCCOPY);
    }
    m_dc.FillSolidRect(0, 0, m_width, m_height, 0x0A0A0A);
    RenderMgr::DrawAlphaCBitmapToDC(&m_dc, &copy.Bitmap(), 0, 0, m_width, m_height, 0, 0, 128);
}
