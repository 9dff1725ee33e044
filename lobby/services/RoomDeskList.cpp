/*
 * Implements the desks of a room and the players seated at them, as two levels of owning pointer
 * lists. A desk forwards its locking to the list that owns it, so one re-entrant lock covers both
 * levels and a list operation may call into its desks while holding it. The find methods release
 * the lock on return, so a caller that goes on using the pointer must hold the lock around both
 * the call and the use.
 */
#include "RoomDeskList.h"

#include <memory>
#include <new>

void CRoomDeskInfo::Lock() {
    if (m_owner) m_owner->Lock();
}

void CRoomDeskInfo::Unlock() {
    if (m_owner) m_owner->Unlock();
}

CRoomDeskInfo::~CRoomDeskInfo() {
    CAutoLock<CRoomDeskInfo> guard(this);
    for (DeskPlayer* player : m_players)
        delete player;
    m_players.clear();
}

DeskPlayer* CRoomDeskInfo::AddPlayer(const std::string& playerId, const std::string& nickname,
                                     const std::string& seatNo, int ready, int sex) {
    try {
        std::unique_ptr<DeskPlayer> player(new DeskPlayer);
        player->m_playerId = playerId;
        player->m_nickname = nickname;
        player->m_seatNo = seatNo;
        player->m_ready = ready;
        player->m_sex = sex;
        CAutoLock<CRoomDeskInfo> guard(this);
        // The unique_ptr still owns the player here, so if push_back runs out of memory the player
        // is freed and the caller gets null.
        m_players.push_back(player.get());
        return player.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int CRoomDeskInfo::RemovePlayerAtSeat(const std::string& seatNo) {
    CAutoLock<CRoomDeskInfo> guard(this);
    for (auto it = m_players.begin(); it != m_players.end(); ++it) {
        if ((*it)->m_seatNo != seatNo) continue;
        delete *it;
        m_players.erase(it);
        // Returning at once matters: erase has invalidated the iterator. A second player on the
        // same seat stays.
        return 1;
    }
    return 0;
}

DeskPlayer* CRoomDeskInfo::FindPlayer(const std::string& playerId) {
    CAutoLock<CRoomDeskInfo> guard(this);
    for (DeskPlayer* player : m_players)
        if (player->m_playerId == playerId) return player;
    return nullptr;
}

int CRoomDeskInfo::GetPlayerCount() {
    CAutoLock<CRoomDeskInfo> guard(this);
    return static_cast<int>(m_players.size());
}

// Each desk's destructor takes this same lock again, which works because it is re-entrant and the
// base class outlives this body.
CRoomDeskList::~CRoomDeskList() {
    CAutoLock<CCirSecLock> guard(this);
    for (CRoomDeskInfo* desk : m_desks)
        delete desk;
    m_desks.clear();
}

CRoomDeskInfo* CRoomDeskList::AddDesk(int start, int autoArrange, const std::string& name,
                                      const std::string& roomId, const std::string& deskId) {
    try {
        std::unique_ptr<CRoomDeskInfo> desk(new CRoomDeskInfo(this));
        desk->m_start = start;
        desk->m_autoArrange = autoArrange;
        desk->m_name = name;
        desk->m_roomId = roomId;
        desk->m_deskId = deskId;
        CAutoLock<CCirSecLock> guard(this);
        m_desks.push_back(desk.get());
        return desk.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CRoomDeskInfo* CRoomDeskList::FindDesk(const std::string& deskId) {
    CAutoLock<CCirSecLock> guard(this);
    // Ids are compared as text, so "3" does not match "03".
    for (CRoomDeskInfo* desk : m_desks)
        if (desk->m_deskId == deskId) return desk;
    return nullptr;
}
