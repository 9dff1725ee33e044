/*
 * Drives a list view through LVM_ messages, filling a column or item structure for each request
 * and returning the control's answer. Create registers the control class before making the window.
 * Rows are named by index, which shifts as items are inserted, deleted or sorted, while item data
 * stays with its row.
 */
#include "ListCtrl.h"

namespace {

void InitListControls() {
    // The static makes the registration run once per process, on the first Create; its outcome is
    // kept and not tried again.
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)initialised;
}

} // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    InitListControls();
    return CWnd::CreateEx(0, WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    // The zero mask makes exStyle replace the whole set of extended styles, so include those to be
    // kept. The previous set is returned.
    return static_cast<DWORD>(
        ::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width) {
    LVCOLUMNA lvc{};
    lvc.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    lvc.fmt = format;
    lvc.pszText = const_cast<char*>(heading ? heading : "");
    lvc.iSubItem = column;
    // A negative width, the default, leaves LVCF_WIDTH out of the mask, so the control ignores cx
    // and picks the width itself.
    if (width >= 0) {
        lvc.mask |= LVCF_WIDTH;
        lvc.cx = width;
    }
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&lvc)));
}

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, column, 0));
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    // The width travels in the low 16 bits of lParam.
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)));
}

HWND CListCtrl::GetHeaderWindow() const {
    return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

// Returns the index the row really got, which can differ from item in a self-sorting list, or -1
// on failure. Use it for later SetItemText and SetItemData calls.
int CListCtrl::InsertItem(int item, const char* text) {
    LVITEMA lvi{};
    lvi.mask = LVIF_TEXT;
    lvi.iItem = item;
    lvi.pszText = const_cast<char*>(text ? text : "");
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
    LVITEMA lvi{};
    lvi.iSubItem = subItem;
    lvi.pszText = const_cast<char*>(text ? text : "");
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lvi)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    char buffer[1024] = {};
    LVITEMA lvi{};
    lvi.iSubItem = subItem;
    lvi.pszText = buffer;
    // The limit counts the ending null, so text past 1023 characters is cut off. If nothing is
    // written, the zeroed buffer gives an empty string.
    lvi.cchTextMax = sizeof(buffer);
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lvi));
    return CString(buffer);
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    LVITEMA lvi{};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = item;
    lvi.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEMA lvi{};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = item;
    // A failed read gives 0, the same as a stored 0.
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi))) return 0;
    return static_cast<DWORD_PTR>(lvi.lParam);
}

BOOL CListCtrl::DeleteItem(int item) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEITEM, item, 0));
}

BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0));
}

// Set the item data before sorting, because compare receives those values and not row indexes.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(data),
                                            reinterpret_cast<LPARAM>(compare)));
}
