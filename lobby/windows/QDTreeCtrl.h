// CQDTreeCtrl: the game tree of the left pane. Every item's item data points
// to its CTreeData, kept in the tree's own CTreeDataList, whose lock is the
// tree lock. Items are drawn in their data's colour, except the selected
// and focused item of the focused tree, which keeps the control's selection
// colours.
//
// Threads: the user-interface thread only.
#pragma once

#include "TreeCtrl.h"
#include "TreeDataList.h"

class CQDTreeCtrl : public CTreeCtrl {
public:
    CQDTreeCtrl() = default;
    ~CQDTreeCtrl() override;

    // The first item, depth first, whose data has that id; null when none.
    HTREEITEM FindItemByDataId(int dataId);
    // The room's path: its group's text, with each parent item's caption
    // and "\" put in front. 1 when the room was found, else 0 and out is
    // not touched (also for a group that has no item).
    int GetRoomPath(int roomId, CString& out);
    // Sorts the item's children by their data ids, ascending.
    void SortChildrenById(HTREEITEM item);
    CTreeData* GetData(HTREEITEM item) const;
    // Deletes the item with its children and their data objects.
    void DeleteItemAndData(HTREEITEM item);

    // The data list under the tree's names.
    CTreeData* AddData(int dataId, uint32_t colour, const CString& text) {
        return m_dataList.Add(dataId, colour, text);
    }
    int RemoveData(int dataId) { return m_dataList.Remove(dataId); }
    int RemoveData(CTreeData* data) { return m_dataList.Remove(data); }
    CTreeData* FindData(int dataId) { return m_dataList.Find(dataId); }
    CRoomData* FindRoom(int roomId, CTreeData*& data) { return m_dataList.FindRoom(roomId, data); }
    void ClearData() { m_dataList.Clear(); }
    void Lock() { m_dataList.Lock(); }
    void Unlock() { m_dataList.Unlock(); }
    CTreeDataList& DataList() { return m_dataList; }

protected:
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM FindBelow(HTREEITEM item, int dataId);
    HTREEITEM FindItemByData(HTREEITEM item, const CTreeData* data);

    CTreeDataList m_dataList;
};
