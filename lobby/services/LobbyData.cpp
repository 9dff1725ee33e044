/*
 * Creates and destroys the one lobby store and runs the parts of it that need no connection
 * engine. Received text enters through PushReceived, which parses it and queues the result for the
 * lobby or the room; PopMessage and PopRoomMessage hand the entries out and pass on their
 * ownership. Queues, game list and group keys share m_lock, while the request stamp has a lock of
 * its own. Destroy ends the connections before the store goes, because their callbacks still use
 * it.
 */
#include "LobbyData.h"

#include "SystemSeam.h"
#include "LobbyProtocol.h"
#include "ReceivedValue.h"

#include <mutex>

namespace {
std::mutex g_instanceMutex;
CLobbyData* g_instance = nullptr;
} // namespace

// The constructor runs with g_instanceMutex held, and that mutex is not recursive, so nothing the
// constructor calls may come back here. The returned pointer is good only until Destroy.
CLobbyData* CLobbyData::Instance() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance) g_instance = new CLobbyData;
    return g_instance;
}

void CLobbyData::Destroy() {
    CLobbyData* store = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        store = g_instance;
    }
    if (!store) return;
    // The connections end first, while the store is still the instance: a
    // callback already running on a connection's worker finishes with this
    // store instead of making a new one.
    try {
        store->ReleaseConnections();
    } catch (...) {
    }
    {
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        if (g_instance == store) g_instance = nullptr;
    }
    delete store;
}

CLobbyData::CLobbyData()
    : m_startDir(systemseam::CurrentDirectory()),
      m_configFile(systemseam::ProgramFolder() + "config.ini") {}

CLobbyData::~CLobbyData() {
    try {
        // After Destroy this finds both engine pointers already null and does nothing. It has to
        // precede the deletes below, since a running callback could still parse with m_protocol.
        ReleaseConnections();
    } catch (...) {
    }
    try {
        delete m_protocol;
        m_protocol = nullptr;
        ClearGameLists();
    } catch (...) {
    }
    for (CMessage* message : m_received)
        delete message;
    for (CMessage* message : m_roomReceived)
        delete message;
}

// Example: if the first room has id 70000, it lies above the range and gets key 59999. A later
// room with id 59999 finds its own number taken and gets 59998. Asking again for 70000 returns
// 59999 from m_packetGroups.
std::string CLobbyData::PacketRoomGroup(const std::string& roomId) {
    // The tree's data ids of games and categories lie above the group range.
    const int kLastGroupKey = 59999;
    const int id = ClampedAtoi(roomId);
    if (id <= 0) return "0";
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    const auto known = m_packetGroups.find(id);
    if (known != m_packetGroups.end()) return std::to_string(known->second);
    if (m_groupKeyTaken.empty()) {
        m_groupKeyTaken.assign(kLastGroupKey + 1, false);
        m_groupKeyTaken[0] = true;
        m_freeKeySearch = kLastGroupKey;
    }
    int key = id;
    if (id > kLastGroupKey || m_groupKeyTaken[id]) {
        // Keys are never given back, so the search resumes where it last stopped and only moves
        // down. Reaching 0 means that no key is left.
        while (m_freeKeySearch > 0 && m_groupKeyTaken[m_freeKeySearch])
            --m_freeKeySearch;
        key = m_freeKeySearch;
        if (key == 0) return "0";
    }
    m_packetGroups[id] = key;
    m_groupKeyTaken[key] = true;
    return std::to_string(key);
}

void CLobbyData::PushMessage(CMessage* message) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    m_received.push_back(message);
}

namespace {

CMessage* PopFront(std::deque<CMessage*>& queue) {
    if (queue.empty()) return nullptr;
    CMessage* message = queue.front();
    queue.pop_front();
    return message;
}

} // namespace

CMessage* CLobbyData::PopMessage() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    return PopFront(m_received);
}

CMessage* CLobbyData::PopRoomMessage() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    return PopFront(m_roomReceived);
}

int CLobbyData::PushReceived(const char* text, int length, ReceivedForm form, bool room,
                             std::string* firstDrop) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    CLobbyProtocol stateless;
    bool refused = false;
    std::string name;
    CMessage* message = (m_protocol ? m_protocol : &stateless)
                            ->Parse(text, length, form, room ? ReceivedOn::Room : ReceivedOn::Lobby,
                                    &refused, &name);
    if (refused) {
        // Names are the peer's: a few, cut short, are remembered for the
        // log; kinds beyond them are dropped without a line.
        const size_t kKinds = 64, kNameLength = 64;
        const std::string kind = name.substr(0, kNameLength);
        // The size test comes first, so the set stops growing at 64 kinds. A kind is remembered
        // even when firstDrop is null, and names alike in their first 64 characters count as one.
        if (m_roomDropped.size() < kKinds && m_roomDropped.insert(kind).second && firstDrop)
            *firstDrop = "the room connection carries no \"" + kind + "\": dropped";
        return -1;
    }
    const int type = message ? message->type : -1;
    try {
        (room ? m_roomReceived : m_received).push_back(message);
    } catch (...) {
        // The queue did not take the message, so it is still owned here and would leak.
        delete message;
        throw;
    }
    return type;
}

// The record stays owned by the game list, and ClearGameLists deletes it. A caller that uses the
// result must hold m_lock around both the call and the use; the lock is recursive.
RoomEntry* CLobbyData::FindRoomById(int id) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    for (GameEntry* game : m_gameList)
        for (RoomEntry* room : game->rooms)
            if (ClampedAtoi(room->id) == id) return room;
    return nullptr;
}

void CLobbyData::ClearGameLists() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    for (GameEntry* game : m_gameList) {
        for (RoomEntry* room : game->rooms)
            delete room;
        game->rooms.clear();
        delete game;
    }
    m_gameList.clear();
}

void CLobbyData::SetRequestTime() {
    CAutoLock<LobbyStoreLock> guard(&m_stampLock);
    m_requestStamp = systemseam::TickCount();
}

void CLobbyData::ClearRequestTime() {
    CAutoLock<LobbyStoreLock> guard(&m_stampLock);
    m_requestStamp = 0;
}

uint32_t CLobbyData::GetRequestTime() {
    CAutoLock<LobbyStoreLock> guard(&m_stampLock);
    return m_requestStamp;
}
