// The store's operations on the lobby connection. Engines are created under
// the store lock (a new engine has no connection, so none of its callbacks
// can be waiting for that lock), but closed and deleted only with the lock
// released: closing waits for a callback in progress, and a callback may be
// waiting for the store lock.
#include "LobbyData.h"

#include "LobbyProtocol.h"
#include "Loomreader.h"
#include "PacketForm.h"
#include "ReceivedValue.h"
#include "NetEngineEx.h"

#include <algorithm>
#include <memory>

namespace {

CNetEngineEx* NewEngine() {
    try {
        return new CNetEngineEx;
    } catch (...) {
        return nullptr; // no worker thread or no memory
    }
}

const char kRoomEntryName[] = "RequestEnterRoom";

// The name of a request text built by the protocol ("RequestEnterRoom");
// empty for a text that is not one.
std::string RequestName(const unsigned char* data, unsigned length) {
    try {
        XMLTextReader reader;
        reader.SetXmlData(reinterpret_cast<const char*>(data), static_cast<int>(length));
        return ReadRequestName(reader);
    } catch (...) {
        return std::string();
    }
}

template <class Engine> void CloseAndDelete(Engine* engine) {
    if (!engine) return;
    engine->Close();
    delete engine;
}

} // namespace

int CLobbyData::CreateNetEngine() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    if (!m_netEngine) m_netEngine = NewEngine();
    return m_netEngine ? 1 : 0;
}

int CLobbyData::InitEngines(int createEngine) {
    if (createEngine == 1 && !CreateNetEngine()) return 0;

    auto dropEngine = [this] {
        CNetEngineEx* engine = nullptr;
        {
            CAutoLock<LobbyStoreLock> guard(&m_lock);
            engine = m_netEngine;
            m_netEngine = nullptr;
        }
        CloseAndDelete(engine);
    };

    if (!m_protocol) {
        try {
            m_protocol = new CLobbyProtocol;
        } catch (...) {
            dropEngine();
            return 0;
        }
    }

    bool loaded = false;
    try {
        loaded = m_addressBookLoader && m_addressBookLoader();
    } catch (...) {
        loaded = false;
    }
    if (loaded) {
        for (int i = 0; i < 5; ++i)
            m_timeValue[i] = ClampedAtoi(m_timeText[i]);
        return 1;
    }
    dropEngine();
    delete m_protocol;
    m_protocol = nullptr;
    return 0;
}

CNetEngineEx* CLobbyData::NetEngine() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    return m_netEngine;
}

// Connecting and sending use the engine under the store lock: the engine
// cannot be closed and deleted meanwhile, and both take only the engine's own
// locks, which no thread holds while it waits for the store lock.
int CLobbyData::Connect(std::string host, int port) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    if (m_netEngine) m_netEngine->Connect(host, static_cast<short>(port));
    return 1;
}

void CLobbyData::SendOnLobby(const unsigned char* data, unsigned length) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    if (m_netEngine) m_netEngine->SendText(data, length);
}

void CLobbyData::SendRequestOnLobby(const unsigned char* data, unsigned length, uint32_t now) {
    SendOrHold(data, length, now, true);
}

void CLobbyData::RepeatRequestOnLobby(const unsigned char* data, unsigned length) {
    SendOrHold(data, length, 0, false);
}

void CLobbyData::SendOrHold(const unsigned char* data, unsigned length, uint32_t now, bool arm) {
    const std::string name = RequestName(data, length);
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    // A lost connection is replaced by a new one whose login comes first:
    // what is asked meanwhile waits for that login.
    if (!m_netEngine || m_netEngine->m_alive == 0) m_lobbyHeld = true;
    if (m_lobbyHeld) {
        std::string text(reinterpret_cast<const char*>(data), length);
        // The room asked for last is the one to enter: an earlier one's
        // answer would open a page the player has left behind.
        if (name == kRoomEntryName)
            m_heldRoomEntry = std::move(text);
        else if (std::find(m_heldRequests.begin(), m_heldRequests.end(), text) ==
                 m_heldRequests.end())
            m_heldRequests.push_back(std::move(text));
        return;
    }
    // Armed first: an answer that comes back at once must find it armed.
    if (arm) m_netEngine->m_answerWatch.Arm(now, CAnswerWatch::OwedByRequest(name));
    m_netEngine->SendText(data, length);
}

void CLobbyData::HoldLobbyRequests() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    m_lobbyHeld = true;
}

void CLobbyData::DropHeldRoomEntry() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    m_heldRoomEntry.clear();
}

std::vector<std::string> CLobbyData::TakeHeldRequests() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    m_lobbyHeld = false;
    std::vector<std::string> held;
    held.swap(m_heldRequests);
    if (!m_heldRoomEntry.empty()) held.push_back(std::move(m_heldRoomEntry));
    m_heldRoomEntry.clear();
    return held;
}

void CLobbyData::ResetNetEngine() {
    try {
        CNetEngineEx* old = nullptr;
        {
            CAutoLock<LobbyStoreLock> guard(&m_lock);
            if (!m_netEngine) return;
            old = m_netEngine;
            m_netEngine = NewEngine();
        }
        CloseAndDelete(old);
        // Everything queued came from the old connection; the room
        // connection's queue is not the lobby connection's to empty.
        CAutoLock<LobbyStoreLock> guard(&m_lock);
        for (CMessage* message : m_received)
            delete message;
        m_received.clear();
    } catch (...) {
    }
}

int CLobbyData::OpenRoomEngine(const std::string& host, int port, const std::string& altHost,
                               int altPort) {
    CloseRoomEngine();
    // A port is a 16-bit number above 0; anything else would connect to
    // some other port once cut to 16 bits.
    auto portOk = [](int p) { return p >= 1 && p <= 65535; };
    if (!portOk(port)) return 0;
    const std::string second = portOk(altPort) ? altHost : std::string();
    try {
        CAutoLock<LobbyStoreLock> guard(&m_lock);
        if (m_roomEngine || !m_protocol) return m_roomEngine ? 1 : 0;
        CNetEngineEx* engine = NewEngine();
        if (!engine) return 0;
        m_roomEngine = engine;
        // The first frame names the player to the room's server; queued
        // before the connect, it goes out before anything else.
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> first(
            m_protocol->BuildPlayerValidate(m_userName, m_ticket, &length));
        if (first) engine->SendText(first.get(), length);
        engine->ConnectRoom(host, static_cast<short>(port), second, static_cast<short>(altPort));
        return 1;
    } catch (...) {
        return 0;
    }
}

void CLobbyData::CloseRoomEngine() {
    CThreadEngine* room = nullptr;
    {
        CAutoLock<LobbyStoreLock> guard(&m_lock);
        room = m_roomEngine;
        m_roomEngine = nullptr;
    }
    CloseAndDelete(room);
    // What the closed connection queued belongs to a room that is left.
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    for (CMessage* message : m_roomReceived)
        delete message;
    m_roomReceived.clear();
}

int CLobbyData::SendOnRoom(const unsigned char* data, unsigned length) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    auto* engine = dynamic_cast<CNetEngineEx*>(m_roomEngine);
    if (!engine || engine->m_alive == 0) return 0;
    engine->SendText(data, length);
    return 1;
}

int CLobbyData::RoomEngineAlive() {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    auto* engine = dynamic_cast<CNetEngineEx*>(m_roomEngine);
    return engine ? engine->m_alive.load() : -1;
}

int CLobbyData::RoomEngineSettled(uint32_t now, uint32_t least) {
    CAutoLock<LobbyStoreLock> guard(&m_lock);
    auto* engine = dynamic_cast<CNetEngineEx*>(m_roomEngine);
    if (!engine || !engine->m_connected) return 0;
    return static_cast<uint32_t>(now - engine->m_connectedAt.load()) >= least ? 1 : 0;
}

void CLobbyData::ReleaseConnections() {
    CNetEngineEx* engine = nullptr;
    CThreadEngine* room = nullptr;
    {
        CAutoLock<LobbyStoreLock> guard(&m_lock);
        engine = m_netEngine;
        room = m_roomEngine;
        m_netEngine = nullptr;
        m_roomEngine = nullptr;
    }
    CloseAndDelete(engine);
    CloseAndDelete(room);
}
