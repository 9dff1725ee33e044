#include "RoomDeskList.h"

#include <memory>

CRoomDeskInfo::~CRoomDeskInfo() {
    for (DeskSeatEntry* seat : seats)
        delete seat;
}

DeskSeatEntry* CRoomDeskInfo::AddPlayer(const std::string& playerId, const std::string& nickname,
                                        const std::string& seatNo, int ready, int sex) {
    std::unique_ptr<DeskSeatEntry> seat(new DeskSeatEntry);
    seat->PlayerId = playerId;
    seat->NiChen = nickname;
    seat->SeatNo = seatNo;
    seat->ready = ready;
    seat->sex = sex;
    if (owner) {
        CAutoLock<CCirSecLock> guard(owner);
        seats.push_back(seat.get());
    } else {
        // A desk on its own: no list shares its seats, so there is no lock.
        seats.push_back(seat.get());
    }
    return seat.release();
}

CRoomDeskList::~CRoomDeskList() {
    for (CRoomDeskInfo* desk : desks)
        delete desk;
}

CRoomDeskInfo* CRoomDeskList::AddDesk(int started, int autoArrange, const std::string& name,
                                      const std::string& roomId, const std::string& deskId) {
    std::unique_ptr<CRoomDeskInfo> desk(new CRoomDeskInfo(this));
    desk->started = started;
    desk->autoArrange = autoArrange;
    desk->name = name;
    desk->roomId = roomId;
    desk->deskId = deskId;
    CAutoLock<CCirSecLock> guard(this);
    desks.push_back(desk.get());
    return desk.release();
}
