/*
 * Keeps the rooms of one tree item and computes the ids, sums and id texts the tree needs. The
 * item owns its CRoomData objects from AddRoom until RemoveRoom or its own destructor deletes
 * them. The room operations hold the owner's lock through OwnerLock. That lock must be re-entrant,
 * because CTreeDataList::FindRoom calls FindRoom here while already holding it.
 */
#include "TreeData.h"

#include "ReceivedValue.h"
#include "TreeDataList.h"

#include <cstdio>
#include <new>

namespace {

// Holds the owner's lock for a scope; nothing without an owner.
class OwnerLock {
public:
    explicit OwnerLock(CTreeDataList* owner) : m_owner(owner) {
        if (m_owner) m_owner->Lock();
    }
    ~OwnerLock() {
        if (m_owner) m_owner->Unlock();
    }
    // A copy would unlock the owner a second time.
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

private:
    CTreeDataList* m_owner;
};

} // namespace

int CTreeData::GameDataId(int gameId) {
    // Widening before the addition avoids int overflow: game 5 gives 60005, and 2147483647 is held
    // at the int limit.
    return ClampToInt(static_cast<long long>(gameId) + kGameBase);
}

int CTreeData::CategoryDataId(int categoryId) {
    return ClampToInt(static_cast<long long>(categoryId) + kCategoryBase);
}

CTreeData::CTreeData(int dataId, uint32_t colour, const CString& text, CTreeDataList* owner)
    : m_dataId(dataId), m_colour(colour), m_text(text), m_owner(owner) {}

CTreeData::~CTreeData() {
    for (CRoomData* room : m_rooms)
        delete room;
}

// Doesn't look for an existing room with this id; FindRoom and RemoveRoom then act on the first
// one in the list. Returns null when no memory is left.
CRoomData* CTreeData::AddRoom(int roomId, const CString& name, int playerCount) {
    OwnerLock lock(m_owner);
    CRoomData* room = new (std::nothrow) CRoomData(roomId, name, playerCount);
    if (room) m_rooms.push_back(room);
    return room;
}

int CTreeData::RemoveRoom(int roomId) {
    OwnerLock lock(m_owner);
    for (auto it = m_rooms.begin(); it != m_rooms.end(); ++it) {
        if ((*it)->m_roomId != roomId) continue;
        // The vector holds raw pointers, so erase alone would not free the room. Pointers handed
        // out earlier by AddRoom or FindRoom are invalid from here on.
        delete *it;
        m_rooms.erase(it);
        return 1;
    }
    return 0;
}

CRoomData* CTreeData::FindRoom(int roomId) {
    OwnerLock lock(m_owner);
    for (CRoomData* room : m_rooms)
        if (room->m_roomId == roomId) return room;
    return nullptr;
}

int CTreeData::IsEmpty() {
    OwnerLock lock(m_owner);
    return m_rooms.empty() ? 1 : 0;
}

int CTreeData::SumCounts() {
    OwnerLock lock(m_owner);
    long long sum = 0; // server counts: their sum may pass the int range
    for (CRoomData* room : m_rooms)
        sum += room->m_playerCount;
    return ClampToInt(sum);
}

int CTreeData::RoomIdList(CString& out) {
    OwnerLock lock(m_owner);
    out.Empty();
    int count = 0;
    for (CRoomData* room : m_rooms) {
        // Large enough for the longest int, "-2147483648", which needs 12 bytes with its
        // terminator.
        char id[16];
        std::snprintf(id, sizeof(id), "%d", room->m_roomId);
        // Tests the count before raising it, so the first id gets no comma: rooms 12, 7 and 30
        // give "12,7,30" and 3.
        if (count++) out += ",";
        out += id;
    }
    return count;
}
