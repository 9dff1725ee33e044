/*
 * Draws one tab from slices of its state's bitmap, then the caption over them in the matching font
 * and colour. Bitmaps and fonts are borrowed pointers that must outlive the tab.
 */
#include "SkinTabCtrlBtn.h"

#include "DC.h"
#include "Font.h"
#include "MyBitmap.h"
#include "SelectGuard.h"

#include <optional>

CSkinTabCtrlBtn::CSkinTabCtrlBtn(int id, const CString& caption, const CRect& rect,
                                 CMyBitmap* selected, CMyBitmap* normal, CFont* font,
                                 CFont* boldFont, COLORREF selectedText, COLORREF normalText)
    : m_id(id), m_caption(caption), m_selectedBitmap(selected), m_normalBitmap(normal),
      m_font(font), m_boldFont(boldFont), m_selectedText(selectedText), m_normalText(normalText) {
    SetRect(rect);
}

// Moves the text area along with the tab, so places are changed only through here.
void CSkinTabCtrlBtn::SetRect(const CRect& rect) {
    m_rect = rect;
    m_textRect = CRect(rect.left + 15, rect.top + 3, rect.right - 3, rect.bottom);
}

void CSkinTabCtrlBtn::Draw(CDC* dc) {
    CMyBitmap* bitmap = IsSelected() ? m_selectedBitmap : m_normalBitmap;
    if (bitmap && bitmap->GetSafeHandle()) {
        const RECT left{0, 0, 30, 27}, middle{30, 0, 40, 27}, right{40, 0, 50, 27};
        bitmap->Draw(dc, m_rect.left, m_rect.top, &left, m_colorKey, TRUE);
        const int room = m_rect.Width() - 40;
        if (room > 0) {
            // Rounds up so that no gap is left. A 95-pixel tab has room for 55, giving 6 slices
            // from 30 to 90.
            const int slices = room > 10 ? room / 10 + (room % 10 ? 1 : 0) : 1;
            for (int i = 0; i < slices; ++i)
                bitmap->Draw(dc, m_rect.left + 30 + 10 * i, m_rect.top, &middle, m_colorKey, TRUE);
        }
        // Drawn last, at 85 in that example, to cover the surplus of the final middle slice.
        bitmap->Draw(dc, m_rect.right - 10, m_rect.top, &right, m_colorKey, TRUE);
    }
    // A missing bold font falls back to the normal one.
    CFont* font = IsSelected() && m_boldFont && m_boldFont->GetSafeHandle() ? m_boldFont : m_font;
    std::optional<CSelectGuard> selection;
    if (font && font->GetSafeHandle()) selection.emplace(*dc, *font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(IsSelected() ? m_selectedText : m_normalText);
    CRect text = m_textRect;
    dc->DrawText(m_caption, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
