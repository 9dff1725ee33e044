// CRoomDeskList: the desk model of one room, built by the reply parser for a
// "DeskList" reply and then owned by the room's desk view, which deletes it.
// The list's lock guards the desk list and the player lists of all its
// desks. The list may hold two desks with one desk id; lookups find the
// first.
#pragma once

#include "CirSecLock.h"
#include "RoomDeskInfo.h"

#include <string>
#include <vector>

class CRoomDeskList : public CCirSecLock {
public:
    CRoomDeskList() = default;
    ~CRoomDeskList() override;

    // Appends a desk owned by the list; null (nothing appended) when it
    // cannot be allocated. A desk id already listed gets a second record.
    CRoomDeskInfo* AddDesk(int start, int autoArrange, const std::string& name,
                           const std::string& roomId, const std::string& deskId);
    // The first desk with exactly that desk id text, or null.
    CRoomDeskInfo* FindDesk(const std::string& deskId);

    std::vector<CRoomDeskInfo*> m_desks; // owned, in the order added
};
