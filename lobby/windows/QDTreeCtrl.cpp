/*
 * Ties each tree item to an entry of m_dataList through the item's data pointer, which the
 * searches, the sorting and the drawing all read. Lookups by id, deletion and item drawing hold
 * the list's lock; deletion calls itself while holding it, so the lock must be re-enterable.
 */
#include "QDTreeCtrl.h"

#include "AutoLock.h"

namespace {

using TreeGuard = CAutoLock<CTreeDataList>;

// An item without data sorts as id 0. The ids are compared rather than subtracted, which could
// overflow.
int CALLBACK CompareByDataId(LPARAM a, LPARAM b, LPARAM) {
    const auto* left = reinterpret_cast<const CTreeData*>(a);
    const auto* right = reinterpret_cast<const CTreeData*>(b);
    const int l = left ? left->m_dataId : 0;
    const int r = right ? right->m_dataId : 0;
    return l < r ? -1 : (l > r ? 1 : 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CQDTreeCtrl, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CQDTreeCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CQDTreeCtrl::~CQDTreeCtrl() {
    m_dataList.Clear();
}

CTreeData* CQDTreeCtrl::GetData(HTREEITEM item) const {
    return item ? reinterpret_cast<CTreeData*>(GetItemData(item)) : nullptr;
}

// Searches depth first through the item, its children and its later siblings, so the first match
// from top to bottom wins. A null item ends the recursion.
HTREEITEM CQDTreeCtrl::FindBelow(HTREEITEM item, int dataId) {
    for (; item; item = GetNextSiblingItem(item)) {
        CTreeData* data = GetData(item);
        if (data && data->m_dataId == dataId) return item;
        if (HTREEITEM found = FindBelow(GetChildItem(item), dataId)) return found;
    }
    return nullptr;
}

HTREEITEM CQDTreeCtrl::FindItemByData(HTREEITEM item, const CTreeData* data) {
    for (; item; item = GetNextSiblingItem(item)) {
        if (GetData(item) == data) return item;
        if (HTREEITEM found = FindItemByData(GetChildItem(item), data)) return found;
    }
    return nullptr;
}

HTREEITEM CQDTreeCtrl::FindItemByDataId(int dataId) {
    TreeGuard lock(&m_dataList);
    if (!GetSafeHwnd()) return nullptr;
    return FindBelow(GetRootItem(), dataId);
}

// Finds the room's group in the data list, then the item that carries it, and puts the parents'
// texts in front: group "Fast" below "Cards" gives "Cards\Fast". On failure it returns 0 and
// leaves out unchanged.
int CQDTreeCtrl::GetRoomPath(int roomId, CString& out) {
    TreeGuard lock(&m_dataList);
    CTreeData* group = nullptr;
    if (!m_dataList.FindRoom(roomId, group) || !group || !GetSafeHwnd()) return 0;
    // A group made for a room of an unknown game has no item.
    HTREEITEM item = FindItemByData(GetRootItem(), group);
    if (!item) return 0;
    CString path = group->m_text;
    for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent))
        path = GetItemText(parent) + "\\" + path;
    out = path;
    return 1;
}

void CQDTreeCtrl::SortChildrenById(HTREEITEM item) {
    SortChildrenCB(item, &CompareByDataId, 0);
}

void CQDTreeCtrl::DeleteItemAndData(HTREEITEM item) {
    TreeGuard lock(&m_dataList);
    if (!item) return;
    for (HTREEITEM child = GetChildItem(item); child;) {
        // The next sibling is fetched first, because the child's handle is no longer valid after
        // the deletion.
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteItemAndData(child);
        child = next;
    }
    // The pointer must be read while the item exists. The item then goes before its entry, so the
    // control never shows an item whose entry has been removed.
    CTreeData* data = GetData(item);
    DeleteItem(item);
    if (data) m_dataList.Remove(data);
}

void CQDTreeCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT: {
        // The selection keeps the control's colours while the tree has the
        // focus; without it the item stands in its own colour.
        if (draw->nmcd.uItemState == (CDIS_SELECTED | CDIS_FOCUS) && ::GetFocus() == m_hWnd) break;
        TreeGuard lock(&m_dataList);
        auto* data = reinterpret_cast<CTreeData*>(draw->nmcd.lItemlParam);
        // The control reads the colour back from this structure and still draws the item itself,
        // since the result stays at the default.
        if (data) draw->clrText = data->m_colour;
        break;
    }
    default:
        break;
    }
}
