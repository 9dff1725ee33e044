// The desk model of one room, built by the reply parser for a "DeskList"
// reply and then owned by the lobby windows (the room's desk view keeps it
// and deletes it). The list's lock guards the desk list and the seat lists of
// all its desks; a desk has no lock of its own.
#pragma once

#include "CirSecLock.h"

#include <string>
#include <vector>

class CRoomDeskList;

// One occupied seat of a desk.
struct DeskSeatEntry {
    std::string PlayerId;
    std::string NiChen; // nickname
    std::string SeatNo; // decimal seat number
    int ready = 0;      // flag
    int sex = 0;
};

// One desk; owned by its CRoomDeskList.
class CRoomDeskInfo {
public:
    explicit CRoomDeskInfo(CRoomDeskList* owner) : owner(owner) {}
    virtual ~CRoomDeskInfo();
    CRoomDeskInfo(const CRoomDeskInfo&) = delete;
    CRoomDeskInfo& operator=(const CRoomDeskInfo&) = delete;

    // Appends a seat entry owned by this desk, under the owning list's lock;
    // a desk without an owning list appends without one.
    DeskSeatEntry* AddPlayer(const std::string& playerId, const std::string& nickname,
                             const std::string& seatNo, int ready, int sex);

    int autoArrange = 1; // flag
    int started = 0;     // flag
    std::string name;
    std::string roomId;
    std::string deskId;                // the lobby windows find desks by it
    std::vector<DeskSeatEntry*> seats; // owned
    CRoomDeskList* owner;              // not owned
};

class CRoomDeskList : public CCirSecLock {
public:
    CRoomDeskList() = default;
    ~CRoomDeskList() override;

    // Appends a desk record owned by the list, under the list's lock. Always
    // appends: a desk id already listed gets a second record.
    CRoomDeskInfo* AddDesk(int started, int autoArrange, const std::string& name,
                           const std::string& roomId, const std::string& deskId);

    std::vector<CRoomDeskInfo*> desks; // owned
};
