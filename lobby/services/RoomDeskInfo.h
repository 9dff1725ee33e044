// CRoomDeskInfo: one desk of a room's desk model, owned by its
// CRoomDeskList. A desk has no lock of its own: every operation takes its
// owner's (re-entrant) lock; a desk without an owner takes none.
#pragma once

#include "DeskPlayer.h"

#include <string>
#include <vector>

class CRoomDeskList;

class CRoomDeskInfo {
public:
    explicit CRoomDeskInfo(CRoomDeskList* owner) : m_owner(owner) {}
    virtual ~CRoomDeskInfo();
    CRoomDeskInfo(const CRoomDeskInfo&) = delete;
    CRoomDeskInfo& operator=(const CRoomDeskInfo&) = delete;

    // Appends a player owned by this desk; null when it cannot be allocated.
    // Seats and players already present are not looked at.
    DeskPlayer* AddPlayer(const std::string& playerId, const std::string& nickname,
                          const std::string& seatNo, int ready, int sex);
    // Deletes the first player on that seat: 1, or 0 when nobody sits there.
    int RemovePlayerAtSeat(const std::string& seatNo);
    // The first player with that id, or null.
    DeskPlayer* FindPlayer(const std::string& playerId);
    int GetPlayerCount();
    // The owner's lock (none without an owner), for reading the fields.
    void Lock();
    void Unlock();

    int m_autoArrange = 1; // the room's auto-arrange flag
    int m_start = 0;       // 1 while a game runs at this desk
    std::string m_name;
    std::string m_roomId;
    std::string m_deskId;               // decimal desk number
    std::vector<DeskPlayer*> m_players; // owned, in the order added
    CRoomDeskList* m_owner;             // not owned
};
