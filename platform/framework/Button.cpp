/*
 * Wraps the standard button control by sending it its own messages, and paints owner-drawn buttons
 * through the virtual DrawItem. The window must exist before state, check or style is used.
 */
#include "Button.h"

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(0, "BUTTON", caption, style, rect, parent, id);
}

UINT CButton::GetState() const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0));
}

void CButton::SetState(BOOL highlight) {
    ::SendMessageA(m_hWnd, BM_SETSTATE, highlight, 0);
}

int CButton::GetCheck() const {
    return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
}

void CButton::SetCheck(int check) {
    ::SendMessageA(m_hWnd, BM_SETCHECK, check, 0);
}

UINT CButton::GetButtonStyle() const {
    // The low 16 bits of a window style belong to the control's class; the high ones are general
    // window styles.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    ::SendMessageA(m_hWnd, BM_SETSTYLE, style, redraw);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Reports WM_DRAWITEM as handled even when DrawItem is not overridden; other messages go to the
// base.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
