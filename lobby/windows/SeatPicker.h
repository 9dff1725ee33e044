// SeatPicker: the desk view's seat decisions without its windows: which
// seats of a desk are taken, whether a desk's button is enabled, and which
// seat a quick-seat press or a desk press asks for.
#pragma once

#include <string>
#include <vector>

class CRoomDeskInfo;

class SeatPicker {
public:
    // What the view's buttons of one desk show.
    struct DeskButtons {
        bool enabled = true;
        bool seatShown[3] = {true, true, true}; // a shown seat button is a free seat
    };
    struct Choice {
        int desk = -1; // desk index, 0 to 99; -1 for none
        int seat = -1;
    };

    // A seat number as every part of the desk view reads it: the clamped
    // reading of the text, 0 (left), 1 (above) or 2 (right); -1 for a
    // number that names no seat.
    static int SeatOf(const std::string& seatNo);
    // Seat s (0 to 2) is taken when a player's seat number reads (SeatOf)
    // as s; other numbers take no seat. Takes the desk's owner lock.
    static bool SeatTaken(CRoomDeskInfo& desk, int seat);
    // A full desk (3 players) is enabled only when it is the player's own
    // desk (its desk id, read clamped, equals ownDesk).
    static bool DeskEnabled(CRoomDeskInfo& desk, int ownDesk);

    // Quick seat: the first free seat of the first enabled desk with exactly
    // two taken seats; else the first shown seat of the first enabled desk;
    // else none.
    static Choice QuickSeat(const std::vector<DeskButtons>& desks);
    // A desk press: its first shown seat, or -1.
    static int FirstShownSeat(const DeskButtons& desk);
};
