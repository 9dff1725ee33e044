// CTreeDataList: every CTreeData of one game tree (owned), guarded by its own
// re-entrant lock, the tree lock. Every operation takes it.
//
// Threads: the user-interface thread only.
#pragma once

#include "CirSecLock.h"
#include "TreeData.h"

#include <cstdint>
#include <vector>

class CTreeDataList : public CCirSecLock {
public:
    CTreeDataList() = default;
    ~CTreeDataList() override;

    // A new data object owned by this list, appended; null when none can be made.
    CTreeData* Add(int dataId, uint32_t colour, const CString& text);
    // Deletes the first object with that id: 1, or 0 when none.
    int Remove(int dataId);
    // Deletes that very object when the list holds it: 1, else 0.
    int Remove(CTreeData* data);
    CTreeData* Find(int dataId);
    // The first room with that id, objects in list order and each one's
    // rooms in order; data receives its object (null when none).
    CRoomData* FindRoom(int roomId, CTreeData*& data);
    void Clear();
    int GetCount();

private:
    std::vector<CTreeData*> m_items;
};
