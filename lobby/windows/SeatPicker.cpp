/*
 * Turns desk records and button states into seat choices. SeatTaken and DeskEnabled read a desk
 * under its own lock, while QuickSeat and FirstShownSeat work on plain copies of the button states
 * and need no lock.
 */
#include "SeatPicker.h"

#include "ReceivedValue.h"
#include "RoomDeskList.h"

int SeatPicker::SeatOf(const std::string& seatNo) {
    const int seat = ClampedAtoi(seatNo);
    return seat >= 0 && seat <= 2 ? seat : -1;
}

bool SeatPicker::SeatTaken(CRoomDeskInfo& desk, int seat) {
    CAutoLock<CRoomDeskInfo> guard(&desk);
    // The test for seat >= 0 matters because SeatOf gives -1 for an unusable number, which would
    // otherwise match a seat of -1.
    for (const DeskPlayer* player : desk.m_players)
        if (seat >= 0 && SeatOf(player->m_seatNo) == seat) return true;
    return false;
}

bool SeatPicker::DeskEnabled(CRoomDeskInfo& desk, int ownDesk) {
    CAutoLock<CRoomDeskInfo> guard(&desk);
    if (desk.GetPlayerCount() != 3) return true;
    return ClampedAtoi(desk.m_deskId) == ownDesk;
}

int SeatPicker::FirstShownSeat(const DeskButtons& desk) {
    for (int s = 0; s < 3; ++s)
        if (desk.seatShown[s]) return s;
    return -1;
}

SeatPicker::Choice SeatPicker::QuickSeat(const std::vector<DeskButtons>& desks) {
    const int count = static_cast<int>(desks.size());
    for (int i = 0; i < count; ++i) {
        if (!desks[i].enabled) continue;
        int taken = 0;
        for (bool shown : desks[i].seatShown)
            taken += shown ? 0 : 1;
        // Two hidden buttons leave one shown, so FirstShownSeat finds the seat that fills the
        // desk.
        if (taken == 2) return Choice{i, FirstShownSeat(desks[i])};
    }
    // No desk lacks just one player: an enabled desk with no shown seat is passed over here.
    for (int i = 0; i < count; ++i) {
        if (!desks[i].enabled) continue;
        const int seat = FirstShownSeat(desks[i]);
        if (seat >= 0) return Choice{i, seat};
    }
    return Choice{};
}
