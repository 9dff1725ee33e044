/*
 * Creates, paints and tracks the mouse for a child window that shows a ready-made picture. A
 * derived class fills m_normal before CreatePictureWindow, which takes the window's size from it.
 * Mouse moves and leaves only switch m_hover and invalidate; OnPaint then picks the picture and
 * composes background and picture off screen before copying them to the window.
 */
#include "TextPictureWnd.h"

#include "HyperLinkSupport.h"
#include "PaintDC.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

// clang-format off
BEGIN_MESSAGE_MAP(CTextPictureWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()
// clang-format on

CTextPictureWnd::CTextPictureWnd() : m_cursor(hyperlink::LoadHandCursor()) {}

CTextPictureWnd::~CTextPictureWnd() {
    if (m_hWnd) DestroyWindow();
    if (m_cursor) ::DestroyCursor(m_cursor);
}

std::wstring CTextPictureWnd::Wide(const char* text) {
    if (!text || !*text) return std::wstring();
    // A source length of -1 makes the count include the terminating null: "abc" gives 4, and the
    // resize below cuts the string back to 3. A failed conversion gives 0 and an empty string.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
    return wide;
}

int CTextPictureWnd::SetImage(Gdiplus::Image* image) {
    m_bkImage = image;
    return 1;
}

BOOL CTextPictureWnd::CreatePictureWindow(int x, int y, int* width, int* height, CWnd* parent) {
    if (!m_normal) return FALSE; // the text could not be drawn
    const int w = static_cast<int>(m_normal->GetWidth());
    const int h = static_cast<int>(m_normal->GetHeight());
    if (width) *width = w;
    if (height) *height = h;
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(x, y, x + w, y + h), parent,
                    kControlId);
}

void CTextPictureWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC& back = m_back.Prepare(dc, client.Size());
    Gdiplus::Graphics graphics(back.GetSafeHdc());
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    CWnd* parent = GetParent();
    if (m_usesImage && m_bkImage && parent) {
        CRect mine;
        GetWindowRect(&mine);
        parent->ScreenToClient(&mine);
        // The image is taken to start at the parent's client origin, unscaled. A window at (20,
        // 30) of 100 x 40 copies the image part from (20, 30) to (120, 70).
        graphics.DrawImage(m_bkImage, Gdiplus::Rect(0, 0, client.Width(), client.Height()),
                           mine.left, mine.top, mine.Width(), mine.Height(), Gdiplus::UnitPixel);
    } else {
        back.FillSolidRect(&client, m_bkColor);
    }
    // Without a hover picture the normal one stays while the mouse is over the window.
    Gdiplus::Bitmap* picture = m_hover && m_hoverPicture ? m_hoverPicture.get() : m_normal.get();
    if (picture)
        graphics.DrawImage(picture, 0, 0, static_cast<int>(picture->GetWidth()),
                           static_cast<int>(picture->GetHeight()));
    m_back.Present(dc, client);
}

BOOL CTextPictureWnd::OnEraseBkgnd(CDC* dc) {
    // TRUE reports the background as done; OnPaint covers the whole client area, so erasing first
    // would only flicker.
    if (m_erasesItself) return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}

void CTextPictureWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_interactive && !m_hover) {
        m_hover = 1;
        Invalidate(FALSE);
        // Leave tracking ends once WM_MOUSELEAVE is sent, so it is requested anew on each entry,
        // when m_hover goes from 0 to 1.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    CWnd::OnMouseMove(flags, point);
}

void CTextPictureWnd::OnMouseLeave() {
    if (m_interactive) {
        m_hover = 0;
        Invalidate(FALSE);
    }
    CWnd::OnMouseLeave();
}

void CTextPictureWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (m_interactive) OnPress();
    CWnd::OnLButtonDown(flags, point);
}

BOOL CTextPictureWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_interactive && m_cursor) {
        ::SetCursor(m_cursor);
        // Returning TRUE ends the handling here; the default would put the class cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}
