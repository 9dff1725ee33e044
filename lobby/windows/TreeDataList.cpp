/*
 * Owns the tree's data objects and finds, adds and deletes them under one lock. Each object gets
 * this list as its owner, so its room operations use the same lock. The pointers returned stay
 * owned by the list and last until Remove, Clear or the destructor deletes the object.
 */
#include "TreeDataList.h"

#include "AutoLock.h"

#include <new>

CTreeDataList::~CTreeDataList() {
    // The lock is a base class and outlives this body, so Clear can still take it.
    Clear();
}

CTreeData* CTreeDataList::Add(int dataId, uint32_t colour, const CString& text) {
    CAutoLock<CCirSecLock> lock(this);
    CTreeData* data = new (std::nothrow) CTreeData(dataId, colour, text, this);
    if (!data) return nullptr;
    try {
        m_items.push_back(data);
    } catch (...) {
        // The vector could not grow, so the object is not in the list and would leak.
        delete data;
        return nullptr;
    }
    return data;
}

int CTreeDataList::Remove(int dataId) {
    CAutoLock<CCirSecLock> lock(this);
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->m_dataId != dataId) continue;
        delete *it;
        m_items.erase(it);
        return 1;
    }
    return 0;
}

int CTreeDataList::Remove(CTreeData* data) {
    CAutoLock<CCirSecLock> lock(this);
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        // Compares addresses only, so a pointer the list does not hold is never dereferenced.
        if (*it != data) continue;
        delete *it;
        m_items.erase(it);
        return 1;
    }
    return 0;
}

CTreeData* CTreeDataList::Find(int dataId) {
    CAutoLock<CCirSecLock> lock(this);
    for (CTreeData* data : m_items)
        if (data->m_dataId == dataId) return data;
    return nullptr;
}

CRoomData* CTreeDataList::FindRoom(int roomId, CTreeData*& data) {
    CAutoLock<CCirSecLock> lock(this);
    for (CTreeData* item : m_items) {
        // Takes the tree lock again inside each item, which works because the lock is re-entrant.
        if (CRoomData* room = item->FindRoom(roomId)) {
            data = item;
            return room;
        }
    }
    data = nullptr;
    return nullptr;
}

void CTreeDataList::Clear() {
    CAutoLock<CCirSecLock> lock(this);
    for (CTreeData* data : m_items)
        delete data;
    m_items.clear();
}

int CTreeDataList::GetCount() {
    CAutoLock<CCirSecLock> lock(this);
    return static_cast<int>(m_items.size());
}
