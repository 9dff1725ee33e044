/*
 * Wraps GDI device contexts, passing most calls straight to the system with the held handle. The
 * m_owned flag decides who frees that handle: Attach sets it and DeleteDC acts on it, while the
 * paint, client and window DCs leave it false and give their handle back in their own destructors.
 * CSelectGuard works beside them and restores a selection when its scope ends.
 */
#include "Brush.h"
#include "ClientDC.h"
#include "DC.h"
#include "GdiObject.h"
#include "PaintDC.h"
#include "Rgn.h"
#include "SelectGuard.h"
#include "WindowDC.h"
#include "Wnd.h"

#include <stdexcept>

// ---- CDC --------------------------------------------------------------------

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    // The new DC is made before Attach deletes the one held, so dc may be this very object.
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    // A borrowed or window DC stops here, with its handle left in place.
    if (!m_hDC || !m_owned) return FALSE;
    BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return ok;
}

BOOL CDC::Attach(HDC hdc) {
    // Frees an owned handle before it is overwritten; a borrowed one is just dropped.
    // Attach(nullptr) therefore empties the object and returns FALSE.
    DeleteDC();
    m_hDC = hdc;
    m_owned = hdc != nullptr;
    return m_owned;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return h;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return ::SelectObject(m_hDC, object);
}

HGDIOBJ CDC::SelectObject(CGdiObject* object) {
    return ::SelectObject(m_hDC, object ? object->m_hObject : nullptr);
}

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int saved) {
    return ::RestoreDC(m_hDC, saved);
}
COLORREF CDC::SetTextColor(COLORREF colour) {
    return ::SetTextColor(m_hDC, colour);
}
COLORREF CDC::SetBkColor(COLORREF colour) {
    return ::SetBkColor(m_hDC, colour);
}
int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}

int CDC::SelectClipRgn(CRgn* region) {
    // A null region removes the clipping; GDI works with a copy, so the caller keeps region and
    // may delete it afterwards.
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}

int CDC::GetClipBox(LPRECT rect) const {
    return ::GetClipBox(m_hDC, rect);
}
int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, srcX, srcY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                     int srcWidth, int srcHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, srcX, srcY,
                        srcWidth, srcHeight, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                         int srcWidth, int srcHeight, UINT transparentColour) {
    return ::TransparentBlt(m_hDC, x, y, width, height, source->m_hDC, srcX, srcY, srcWidth,
                            srcHeight, transparentColour);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                     int srcWidth, int srcHeight, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, width, height, source->m_hDC, srcX, srcY, srcWidth, srcHeight,
                        blend);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    // ETO_OPAQUE with no characters paints just the rectangle in the background colour, which
    // needs no brush; the old colour is put back for later text.
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    // Right and bottom are exclusive: x 10 and width 5 give right 15 and fill columns 10 to 14.
    RECT r = {x, y, x + width, y + height};
    FillSolidRect(&r, colour);
}

int CDC::FillRect(LPCRECT rect, CBrush* brush) {
    return ::FillRect(m_hDC, rect, *brush);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    return ::SetPixel(m_hDC, x, y, colour);
}

int CDC::DrawText(const char* text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(const char* text, int length) const {
    // Zeroed first, so a failed measurement yields a 0 by 0 size.
    SIZE s{};
    ::GetTextExtentPoint32A(m_hDC, text, length, &s);
    return CSize(s.cx, s.cy);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    m_hDC = ::GetWindowDC(m_hWnd);
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CSelectGuard::CSelectGuard(CDC& dc, HGDIOBJ object) : m_hdc(dc.m_hDC) {
    // Selecting a region returns a complexity code instead of the previous object, and the
    // destructor would select that code as if it were a handle.
    if (::GetObjectType(object) == OBJ_REGION)
        throw std::invalid_argument("CSelectGuard: clip with CDC::SelectClipRgn, regions are not "
                                    "selected");
    m_previous = ::SelectObject(dc.m_hDC, object);
}

CSelectGuard::~CSelectGuard() {
    // Uses the raw handle, so the DC must still exist here: declare the guard after its CDC.
    if (m_previous && m_previous != HGDI_ERROR) ::SelectObject(m_hdc, m_previous);
}
