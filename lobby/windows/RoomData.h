// CRoomData: one room of a room group of the game tree: its id, its name and
// its player count, as the group's CTreeData holds it.
//
// Threads: guarded by the owner's tree lock (CTreeDataList).
#pragma once

#include "CString.h"

class CRoomData {
public:
    CRoomData(int roomId, const CString& name, int playerCount)
        : m_roomId(roomId), m_name(name), m_playerCount(playerCount) {}
    virtual ~CRoomData() = default;

    int m_roomId = 0;
    CString m_name;
    int m_playerCount = 0;
};
