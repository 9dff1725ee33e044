/*
 * Reads and changes header columns by sending HDM_ messages straight to the bound window.
 */
#include "HeaderCtrl.h"

int CHeaderCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
}

// The caller sets item->mask first to say which fields are wanted, and supplies the buffer and its
// size when asking for text.
BOOL CHeaderCtrl::GetItem(int index, HDITEMA* item) const {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::SetItem(int index, HDITEMA* item) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
}
