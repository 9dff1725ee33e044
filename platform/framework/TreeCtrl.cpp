/*
 * Drives a Win32 tree view through TVM_xxx messages and keeps no copy of the items: the control
 * itself is the store. Calls that read or change an item fill a zeroed TVITEM whose mask names the
 * fields that count, and the navigation calls share one helper and differ by the code they pass.
 * An item handle is good only until its item is deleted. SendMessage runs the control's own code
 * at once, so notifications can come back to this object or its parent before a call returns.
 */
#include "TreeCtrl.h"

#include "ImageList.h"

#include <cstring>

namespace {

// The window class must be registered before CreateWindowEx can find it; the static does this
// once, and a failure shows later as a failed Create.
void InitTreeControls() {
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)initialised;
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

} // namespace

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    InitTreeControls();
    return CWnd::CreateEx(0, WC_TREEVIEWA, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM insertAfter) {
    TVINSERTSTRUCTA tvis{};
    tvis.hParent = parent;
    tvis.hInsertAfter = insertAfter;
    // Only fields named in the mask are read; TVIF_PARAM makes the item data start at 0 until
    // SetItemData replaces it.
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    tvis.item.pszText = const_cast<char*>(text ? text : "");
    tvis.item.iImage = image;
    tvis.item.iSelectedImage = selectedImage;
    tvis.item.lParam = 0;
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
}

// Deletes the children along with the item, so handles to anything below it go stale too.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::DeleteAllItems() {
    return DeleteItem(TVI_ROOT);
}

UINT CTreeCtrl::GetCount() const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETCOUNT, 0, 0));
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return NextItem(m_hWnd, nullptr, TVGN_ROOT);
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    return NextItem(m_hWnd, item, TVGN_CHILD);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    return NextItem(m_hWnd, item, TVGN_NEXT);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return NextItem(m_hWnd, item, TVGN_PARENT);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return NextItem(m_hWnd, nullptr, TVGN_CARET);
}

// Looks for a real child item, so a button shown for children still to be added does not count.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    return GetChildItem(item) != nullptr;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Text beyond 1023 characters is cut, since one byte goes to the terminator; on failure the
    // zeroed buffer gives an empty string.
    char buffer[1024] = {};
    TVITEMA tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer;
    tvi.cchTextMax = sizeof(buffer);
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return CString(buffer);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
    TVITEMA tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = const_cast<char*>(text ? text : "");
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)));
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEMA tvi{};
    tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvi.hItem = item;
    tvi.iImage = image;
    tvi.iSelectedImage = selectedImage;
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMA tvi{};
    tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvi.hItem = item;
    const BOOL ok =
        static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)));
    // Written even when the message fails, so the caller must look at the result before using
    // them.
    image = tvi.iImage;
    selectedImage = tvi.iSelectedImage;
    return ok;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMA tvi{};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = item;
    // 0 stands both for a failed lookup and for an item whose data is 0; callers cannot tell them
    // apart.
    if (!item || !::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi))) return 0;
    return static_cast<DWORD_PTR>(tvi.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMA tvi{};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = item;
    tvi.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)));
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    return static_cast<UINT>(
        ::SendMessageA(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

// Fails for an item hidden under a collapsed parent. textOnly picks the label alone, else the
// whole line.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect) return FALSE;
    // The message reads the item from the rectangle's first bytes.
    std::memcpy(rect, &item, sizeof(item));
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
}

// The result is no success flag: it is nonzero when the control scrolled without expanding
// anything.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags) *flags = info.flags;
    return item;
}

// Orders only the direct children of parent. The control hands compare the two items' data, not
// their handles, so set the data before sorting.
BOOL CTreeCtrl::SortChildrenCB(HTREEITEM parent, PFNTVCOMPARE compare, LPARAM data) {
    TVSORTCB sort{};
    sort.hParent = parent;
    sort.lpfnCompare = compare;
    sort.lParam = data;
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
}

// Returns the list used before, which the caller may still have to free; a null list removes the
// images.
HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int kind) {
    return reinterpret_cast<HIMAGELIST>(
        ::SendMessageA(m_hWnd, TVM_SETIMAGELIST, kind,
                       reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}

COLORREF CTreeCtrl::SetTextColor(COLORREF colour) {
    return static_cast<COLORREF>(
        ::SendMessageA(m_hWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour)));
}

COLORREF CTreeCtrl::SetBkColor(COLORREF colour) {
    return static_cast<COLORREF>(
        ::SendMessageA(m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}

// An answer of 0xFFFFFFFF (-1) means that the control uses the system colour.
COLORREF CTreeCtrl::GetTextColor() const {
    return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_GETTEXTCOLOR, 0, 0));
}

COLORREF CTreeCtrl::GetBkColor() const {
    return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_GETBKCOLOR, 0, 0));
}
