/*
 * Holds the image choice, the mouse state and the double buffering for the derived buttons. The
 * image setters record the cell size that DrawCell uses; mouse messages change the hover flag and
 * invalidate, and the repaint reads the flag. A derived DrawItem calls PrepareBuffer, draws, and
 * then calls PresentBuffer with the same item.
 */
#include "PngButtonCore.h"

#include "HyperLinkSupport.h"

#include <algorithm>

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

// clang-format off
BEGIN_MESSAGE_MAP(CPngButtonCore, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()
// clang-format on

CPngButtonCore::CPngButtonCore() : m_cursor(hyperlink::LoadHandCursor()) {}

CPngButtonCore::~CPngButtonCore() {
    if (m_cursor) ::DestroyCursor(m_cursor);
}

void CPngButtonCore::SetImage(Gdiplus::Image* strip) {
    m_strip = strip;
    if (!strip) return; // a picture the skin lacks: nothing to show
    m_imageWidth = static_cast<int>(strip->GetWidth());
    m_imageHeight = static_cast<int>(strip->GetHeight());
    // The division rounds down: a strip 203 pixels wide gives cells of 50, and its last 3 columns
    // are never drawn.
    m_cellWidth = m_imageWidth / 4;
    Resize(m_cellWidth, m_imageHeight);
}

void CPngButtonCore::SetImages(Gdiplus::Image* normal, Gdiplus::Image* hover,
                               Gdiplus::Image* pressed, Gdiplus::Image* disabled) {
    // DrawCell prefers a strip, so an old one must be cleared for the separate images to show.
    m_strip = nullptr;
    m_images[0] = normal;
    m_images[1] = hover;
    m_images[2] = pressed;
    m_images[3] = disabled;
    // Without a normal image the former measurements and window size stay, though the other three
    // pointers are already stored.
    if (!normal) return;
    m_imageWidth = static_cast<int>(normal->GetWidth());
    m_imageHeight = static_cast<int>(normal->GetHeight());
    m_cellWidth = m_imageWidth;
    Resize(m_cellWidth, m_imageHeight);
}

void CPngButtonCore::Resize(int width, int height) {
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPngButtonCore::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The system button answers an owner-drawn double click with a
    // notification and no press.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CPngButtonCore::DrawCell(CDC* dc, int cell) {
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    if (m_strip) {
        // The source starts at the cell's offset: with cells of 50 pixels, cell 2 is columns 100
        // to 149.
        graphics.DrawImage(m_strip, Gdiplus::Rect(0, 0, m_cellWidth, m_imageHeight),
                           cell * m_cellWidth, 0, m_cellWidth, m_imageHeight, Gdiplus::UnitPixel);
        return;
    }
    // The cell indexes the array unchecked, so callers must pass 0 to 3. An image of another size
    // is scaled to the normal image's size.
    if (Gdiplus::Image* image = m_images[cell]) {
        graphics.DrawImage(image, Gdiplus::Rect(0, 0, m_cellWidth, m_imageHeight), 0, 0,
                           static_cast<int>(image->GetWidth()),
                           static_cast<int>(image->GetHeight()), Gdiplus::UnitPixel);
    }
}

CDC& CPngButtonCore::PrepareBuffer(LPDRAWITEMSTRUCT item) {
    CDC target(item->hDC);
    const CRect client(item->rcItem);
    // An empty client still asks for a buffer of at least 1 by 1.
    return m_back.Prepare(
        target, CSize(std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1)));
}

void CPngButtonCore::PresentBuffer(LPDRAWITEMSTRUCT item) {
    CDC target(item->hDC);
    m_back.Present(target, item->rcItem);
}

void CPngButtonCore::OnMouseMove(UINT flags, CPoint point) {
    // One request lasts until the mouse leaves, so moves in between do not restart the hover
    // timer. A failed request leaves the flag at 0 and the next move tries again.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_tracking = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    CButton::OnMouseMove(flags, point);
}

void CPngButtonCore::OnMouseHover(UINT, CPoint) {
    m_hover = 1;
    Invalidate();
}

void CPngButtonCore::OnMouseLeave() {
    // Leaving ends the system's tracking, so the flag is cleared to let the next entry ask anew.
    m_tracking = 0;
    m_hover = 0;
    Invalidate();
}

void CPngButtonCore::OnLButtonUp(UINT flags, CPoint point) {
    Invalidate();
    CButton::OnLButtonUp(flags, point);
}

BOOL CPngButtonCore::OnEraseBkgnd(CDC*) {
    // Reporting the background as erased keeps the system from clearing the window before each
    // paint, which would flicker.
    return TRUE;
}

BOOL CPngButtonCore::OnSetCursor(CWnd*, UINT, UINT) {
    // FALSE reports that no cursor was set here.
    if (!m_cursor) return FALSE;
    ::SetCursor(m_cursor);
    return TRUE;
}
