/*
 * Paints the button in layers into the shared back buffer: background, image cell, overlay,
 * caption, and then copies the result to the window. The setters store what DrawItem reads later;
 * of those defined here, EnableButton and SetState also act on an existing window.
 */
#include "PngButton.h"

#include "SelectGuard.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <optional>

// clang-format off
BEGIN_MESSAGE_MAP(PngButton, CPngButtonCore)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()
// clang-format on

void PngButton::SetText(const char* text, int x, int y) {
    // Null is stored as empty text, which makes DrawItem fall back to the window's own caption.
    m_text = text ? text : "";
    m_textX = x;
    m_textY = y;
}

void PngButton::EnableButton(int enable) {
    m_enabled = enable ? 1 : 0;
    if (m_hWnd) EnableWindow(m_enabled);
}

void PngButton::SetState(int state) {
    // Setting the same state again causes no repaint.
    if (state == m_overlayState) return;
    m_overlayState = state;
    if (m_hWnd) Invalidate();
}

void PngButton::OnLButtonDown(UINT flags, CPoint point) {
    Invalidate();
    // SendMessage returns after the parent has handled the press, so the parent acts before the
    // base class sees the click.
    if (CWnd* parent = GetParent()) parent->SendMessage(kPressMessage, GetDlgCtrlID(), 0);
    CPngButtonCore::OnLButtonDown(flags, point);
}

void PngButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC& dc = PrepareBuffer(item);
    const CRect client(item->rcItem);
    dc.FillSolidRect(&client, m_fillBackground ? m_bkColor : RGB(255, 255, 255));
    if (m_fillBackground) dc.FillSolidRect(0, 0, m_cellWidth, m_imageHeight, m_bkColor);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    // Disabled wins over pressed, and pressed over hover.
    DrawCell(&dc, !m_enabled ? 3 : pressed ? 2 : m_hover ? 1 : 0);
    if (m_overlayState == 1 && m_overlay) {
        // The graphics object ends with this block, so GDI+ is done with the device context before
        // the GDI text calls below.
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        graphics.DrawImage(m_overlay, Gdiplus::Rect(0, 0, m_cellWidth, m_imageHeight), 0, 0,
                           static_cast<int>(m_overlay->GetWidth()),
                           static_cast<int>(m_overlay->GetHeight()), Gdiplus::UnitPixel);
    }
    if (m_showText) {
        CString caption = m_text;
        if (caption.IsEmpty()) GetWindowText(caption);
        // The guard is made only when the window has a font; otherwise the font already in the
        // buffer is used.
        std::optional<CSelectGuard> selection;
        if (HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)))
            selection.emplace(dc, font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColor);
        const CSize extent = dc.GetTextExtent(caption, caption.GetLength());
        // A 40 pixel caption centred in a 100 pixel client starts at 30.
        const int x = m_textX == -1 ? (client.Width() - extent.cx) / 2 : m_textX;
        const int y = m_textY == -1 ? (client.Height() - extent.cy) / 2 : m_textY;
        CRect place(x, y, x + extent.cx, y + extent.cy);
        dc.DrawText(caption, &place, DT_SINGLELINE | DT_NOCLIP);
    }
    PresentBuffer(item);
}
