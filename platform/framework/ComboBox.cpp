/*
 * Apart from Create, turns calls into messages to the control, which itself holds the items and
 * the selection; the object keeps no copy, so an index may go stale once items are inserted or
 * deleted.
 */
#include "ComboBox.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(0, "COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::AddString(const char* text) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, const char* text) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(int index) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, index, 0));
}

void CComboBox::ResetContent() {
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
}

int CComboBox::GetCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::SetCurSel(int index) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, index, 0));
}

void CComboBox::GetLBText(int index, CString& text) const {
    const int length = static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, index, 0));
    // CB_ERR is negative: an index without an item empties text rather than leaving the old value.
    if (length < 0) {
        text.Empty();
        return;
    }
    // CB_GETLBTEXT takes no buffer size and adds a NUL, so room must be made first: for 5 bytes
    // GetBuffer(6) gives at least 7, one more than needed.
    char* buffer = text.GetBuffer(length + 1);
    ::SendMessageA(m_hWnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(length);
}

BOOL CComboBox::LimitText(int length) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, length, 0));
}
