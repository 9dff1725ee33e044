// CLobbyData: the lobby's one process-wide store. It holds the settings the
// start-up reads from "config.ini", the logged-in player's values, the game
// and room lists, the message-id table, the lobby connection and the protocol
// object, the packet switch, and the queue of received messages.
//
// Threads: the lobby connection's worker appends received messages (through
// PushReceived); the login worker and the lobby windows take them out. The
// store lock guards the received queue, the game list with its rooms, and
// the engine pointers; callers take it themselves (CAutoLock on m_lock) when
// they read or change the game list outside the operations below.
// Lock order, never reversed: a connection's socket lock -> m_lock ->
// m_stampLock. Nobody holds m_lock while closing, resetting or deleting an
// engine.
#pragma once

#include "CirSecLock.h"
#include "LobbyMessages.h"
#include "LobbyProtocol.h"
#include "TranslateMsg.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class CNetEngineEx;
class CThreadEngine;

// LOBBY_WITH_ENGINE: the build compiles the connection engine in (the
// Windows builds). The portable build of the protocol code has no engine,
// and the engine operations below are absent there.
#if defined(LOBBY_WITH_ENGINE)
#include "Lock.h"
// The store's locks: recursive, taken with CAutoLock.
typedef CriticalSection LobbyStoreLock;
#else
typedef CCirSecLock LobbyStoreLock;
#endif

class CLobbyData {
public:
    // The store, created on first use; safe to call from any thread.
    static CLobbyData* Instance();
    // Destroys the store (the lobby's exit). The next Instance creates a new one.
    static void Destroy();

    // Appends a message to the received queue, under the store lock.
    void PushMessage(CMessage* message);
    // Removes and returns the oldest queued entry; null when the queue is
    // empty (a queued null entry also comes back as null). The caller owns it.
    CMessage* PopMessage();
    // Parses a received text and appends the result (null included) to the
    // queue, both under the store lock. A text the XML reader rejects throws
    // XMLReadError out of this call, and nothing is queued.
    // form: how the text arrived (a packet's text has fewer room values).
    // room: the text came on the room connection; it goes to the room's
    // queue, which a reset of the lobby connection leaves alone. A text of
    // a kind the room connection does not carry is dropped unparsed and
    // nothing is queued; when that kind was never dropped before,
    // *firstDrop becomes the line to log about it (once per kind).
    // Returns the queued message's type code; -1 for a null entry or none.
    int PushReceived(const char* text, int length, ReceivedForm form = ReceivedForm::Text,
                     bool room = false, std::string* firstDrop = nullptr);
    // The oldest message of the room connection's queue, as PopMessage.
    CMessage* PopRoomMessage();

    // The first room, games in list order, whose id text read with atol
    // equals id; null when none.
    RoomEntry* FindRoomById(int id);
    // The room-group key of a room read from a packet, which carries none:
    // the room's id when that is a key of the game tree's group range (1 to
    // 59999) that no other room has, otherwise the highest key no room has.
    // A room keeps its key for the lobby's run, and no two rooms share one.
    // "0" (no group) for an id that is not a positive number, or when every
    // key is given. Under the store lock.
    std::string PacketRoomGroup(const std::string& roomId);
    // Deletes every game and room record and empties the game list.
    void ClearGameLists();

    // The room-list request stamp (TickCount milliseconds; 0 when none).
    void SetRequestTime();
    void ClearRequestTime();
    uint32_t GetRequestTime();

    // The process's current directory when the store was created.
    std::string GetCurrentDir() const { return m_startDir; }

    CLobbyProtocol* Protocol() const { return m_protocol; }

#ifdef LOBBY_WITH_ENGINE
    // ---- The lobby connection (any thread) ----
    // Creates the lobby engine unless one exists; 1 when one exists
    // afterwards, 0 when it could not be created.
    int CreateNetEngine();
    // 1: create the lobby engine first (unless one exists). Creates the
    // protocol object, loads the server address book and converts the five
    // time texts to numbers: 1. On failure no engine and no protocol object
    // are left: 0.
    int InitEngines(int createEngine);
    // The lobby engine, or null. Use it only on the thread that resets the
    // engine, and do not keep it across ResetNetEngine; other threads send
    // through SendOnLobby.
    CNetEngineEx* NetEngine();
    // Starts the lobby engine's connect and returns at once; always 1.
    int Connect(std::string host, int port);
    // Sends a text on the lobby engine, if there is one. The send runs under
    // the store lock, so that ResetNetEngine on another thread cannot delete
    // the engine in the middle of it; sending takes only the engine's own
    // queue locks, never a socket lock, so the lock order holds.
    void SendOnLobby(const unsigned char* data, unsigned length);
    // Sends a request as SendOnLobby does. A request that the server always
    // answers ("RequestRoomList", "RequestEnterRoom") first marks its answer
    // owed on the lobby engine's answer watch, at now (GetTickCount).
    // While the lobby connection is lost or its new login has not yet
    // succeeded, the request is held instead and goes out when
    // TakeHeldRequests hands it back: a text already held is not held twice,
    // and of the room entries only the latest is held (it replaces the one
    // held before).
    void SendRequestOnLobby(const unsigned char* data, unsigned length, uint32_t now);
    // The same request again (the waiting page asks every ten seconds): it
    // owes no second answer, so it marks nothing owed; held as above.
    void RepeatRequestOnLobby(const unsigned char* data, unsigned length);
    // From now on requests are held (the lobby connection is lost).
    void HoldLobbyRequests();
    // The player chose another room or gave up waiting: a held room entry
    // is dropped.
    void DropHeldRoomEntry();
    // Ends the holding (a new login has succeeded) and hands back the held
    // requests, oldest first, the held room entry last, for the caller to
    // send.
    std::vector<std::string> TakeHeldRequests();
    // Replaces the lobby engine by a new one (closing the old one with the
    // store lock released) and empties the received queue. Nothing happens
    // when there is no engine. Never call it holding m_lock.
    void ResetNetEngine();

    // ---- The room connection (the lobby windows) ----
    // Replaces the room connection by a new CNetEngineEx to host and port
    // (the second pair when the first attempt fails; altHost "0" for none)
    // and queues its first frame, "PlayerValidate" with the user name and
    // the login's ticket, so that it goes out first once connected. The old
    // one is closed and deleted with the store lock released. 1 when a new
    // connection exists afterwards; a port outside 1..65535 makes none (a
    // second port outside it: no second attempt). Never call it holding
    // m_lock.
    int OpenRoomEngine(const std::string& host, int port, const std::string& altHost, int altPort);
    // Takes the room connection out under the store lock, then closes and
    // deletes it and drops what it queued. Never call it holding m_lock.
    void CloseRoomEngine();
    // Sends a text on the room connection while it is alive (connected, or
    // still connecting: then it waits for the connection): 1; 0 when there
    // is none or it is lost. Under the store lock, as SendOnLobby.
    int SendOnRoom(const unsigned char* data, unsigned length);
    // The room connection's alive flag; -1 when there is none.
    int RoomEngineAlive();
    // 1 when the room connection was made at least least milliseconds
    // before now (GetTickCount; it may be lost since); 0 when it never was,
    // not that long ago, or there is none.
    int RoomEngineSettled(uint32_t now, uint32_t least);

    // How InitEngines loads the server address book; registered at start-up
    // by the server-choice code. Without one, InitEngines fails.
    typedef bool (*AddressBookLoader)();
    AddressBookLoader m_addressBookLoader = nullptr;
#endif

    // ---- Settings copied in at start-up ([SYSTEM] of "config.ini") ----
    std::string m_ping; // probe request text of the server choice
    std::string m_action;
    std::string m_versionXml; // XML text naming client version and game
    std::string m_timeText[5];
    std::string m_noticeUrl;

    // ---- The player's values ----
    std::string m_userName; // lower-cased account name
    std::string m_digest;   // credential digest, upper-case hexadecimal
    std::string m_money;    // "LoginSuccess", then every "playerinfo"
    int m_locked = 0;
    std::string m_moneyVesk;
    std::string m_nickName;
    std::string m_gouWuJuan;
    std::string m_extra;
    int m_sex = 0;
    std::string m_ticket;
    bool m_loginStarted = false;
    int m_reconnected = 0; // 1 after the lobby connection was made again

    // Games in the order of the last "GameList"; guarded by m_lock.
    std::vector<GameEntry*> m_gameList;
    // Filled once at start-up from "Msg.ini", never changed afterwards; read
    // without a lock.
    std::vector<MsgEntry> m_msgTable;

    int m_timeValue[5] = {0, 0, 0, 0, 0}; // time1..time5 as numbers
    int m_netType = 0;

    CNetEngineEx* m_netEngine = nullptr; // owned; guarded by m_lock
    // Owned; guarded by m_lock. Made by OpenRoomEngine as a CNetEngineEx;
    // nobody keeps a copy of the pointer outside the store lock.
    CThreadEngine* m_roomEngine = nullptr;
    CLobbyProtocol* m_protocol = nullptr; // owned

    std::deque<CMessage*> m_received; // owned entries, may hold nulls; m_lock
    // The room connection's messages, kept apart from the lobby
    // connection's; owned entries, may hold nulls; m_lock.
    std::deque<CMessage*> m_roomReceived;
    // The kinds dropped on the room connection so far (the first 64, each
    // name cut to 64 characters); m_lock.
    std::set<std::string> m_roomDropped;

    // 1: requests go out as packets; 0: as text. Set once at start-up.
    int m_packetSwitch = 0;

    LobbyStoreLock m_lock;
    LobbyStoreLock m_stampLock;

    std::string m_startDir;
    // The "config.ini" the start-up read; settings written back go here.
    std::string m_configFile;

private:
    CLobbyData();
    ~CLobbyData();
    CLobbyData(const CLobbyData&) = delete;
    CLobbyData& operator=(const CLobbyData&) = delete;

    // Closes and deletes the engines; lives with the engine code.
    void ReleaseConnections();
    // SendRequestOnLobby and RepeatRequestOnLobby; arm: mark the answer owed.
    void SendOrHold(const unsigned char* data, unsigned length, uint32_t now, bool arm);

    uint32_t m_requestStamp = 0; // guarded by m_stampLock

    // Group keys given to packet rooms; guarded by m_lock.
    std::map<int, int> m_packetGroups; // room id -> key
    std::vector<bool> m_groupKeyTaken; // by key, once the first key is given
    int m_freeKeySearch = 0;           // no key above it is free
    // Requests waiting for a new login of the lobby connection; m_lock.
    bool m_lobbyHeld = false;
    std::vector<std::string> m_heldRequests;
    std::string m_heldRoomEntry; // empty: none
};
