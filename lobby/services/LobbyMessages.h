// The lobby's received messages: one class per reply name, each with its type
// code, and the records they and the store carry. The reply parser
// (CLobbyProtocol::Parse) fills the public fields after construction; the
// store queues the objects; a consumer dispatches on `type`, casts to the
// class of that code and deletes the object through the virtual destructor.
//
// Ownership: list messages own their entries. The desk list of CDeskInfoMsg
// stays the message's until a consumer takes it with TakeDesks, so a message
// deleted unread (a reset purging the queue) frees its desks too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CRoomDeskList;
struct GameEntry;

// Type codes, 0 to 25 without gaps.
enum LobbyMessageType {
    LOBBY_MSG_LOGIN_KEY = 0,          // "LoginKey"          CLoginAckMsg
    LOBBY_MSG_LOGIN_SUCCESS = 1,      // "LoginSuccess"      CLoginSuccessMsg
    LOBBY_MSG_LOGIN_FAILED = 2,       // "LoginFailed"       CLoginFailedMsg
    LOBBY_MSG_NEED_UPDATE = 3,        // "LowClientVersion"  CNeedUpdateMsg
    LOBBY_MSG_START_GAME = 4,         // "ReadyToEnterRoom"  CStartGameMsg
    LOBBY_MSG_REJECT_START = 5,       // "EnterRoomFailed"   CRejectStartGame
    LOBBY_MSG_GAME_INFO = 6,          // "GameList"          CGameInfoMsg
    LOBBY_MSG_PLAYER_KICK = 7,        // "KickPlayer"        CPlayerKickMsg
    LOBBY_MSG_DESK_INFO = 8,          // "DeskList"          CDeskInfoMsg
    LOBBY_MSG_PLAYER_CHANGE = 9,      // "PlayerChangeDesk"  CPlayerChangeMsg
    LOBBY_MSG_VALIDATE_FAIL = 10,     // "ValidateFailed"    CValidateFailMsg
    LOBBY_MSG_NOTICE = 11,            // "Notice"            CNoticeMsg
    LOBBY_MSG_ENTER_DESK_AK = 12,     // "EnterDeskAK"       CEnterDeskAKMsg
    LOBBY_MSG_PLAYER_STATE = 13,      // "PlayerState"       CPlayerStateMsg
    LOBBY_MSG_GAME_START = 14,        // "GameStart"         CGameStartMsg
    LOBBY_MSG_GAME_OVER = 15,         // "GameOver"          CGameOverMsg
    LOBBY_MSG_CHAT = 16,              // "Chat"              CLobbyChatMsg
    LOBBY_MSG_ROOM_PLAYER_LIST = 17,  // "RoomPlayerList"    CRoomPlayerList
    LOBBY_MSG_ROOM_PLAYER_REF = 18,   // "RefreshPlayerInfo" CRoomPlayerRef
    LOBBY_MSG_ROOM_PLAYER_LEAVE = 19, // "PlayerLeave"       CRoomPlayerLeave
    LOBBY_MSG_ADD_GAME = 20,          // "AddGame"           CAddGameList
    LOBBY_MSG_REMOVE_GAME = 21,       // "RemoveGame"        CRemoveGameList
    LOBBY_MSG_ADD_ROOM = 22,          // "AddRoom"           CAddRoomList
    LOBBY_MSG_REMOVE_ROOM = 23,       // "RemoveRoom"        CRemoveRoomList
    LOBBY_MSG_PLAYER_COUNT = 24,      // "PlayerCount"       CPlayerCountList
    LOBBY_MSG_MONEY_NOT_ENOUGH = 25,  // "MoneyIsNotEnough"  CMoneyIsNotEnoughMsg
};

// ---- Records ---------------------------------------------------------------

// The value fields of a room, as a reply lists them.
struct RoomRecord {
    std::string id;            // decimal room id
    std::string chinesename;   // display name
    std::string host;          // game-server host
    std::string alternateHost; // second host; "0" when none
    std::string port;          // game-server port
    std::string alternatePort; // second port; "0" when none
    int vip = 0;               // flag: VIP room
    int playercount = 0;       // players in the room
    int category = 0;          // category of the room tree
    std::string closedText;    // shown when the open flag is not "1"
    std::string gameId;        // decimal id of the room's game
    std::string style;         // decimal; 1 or more marks a match room
    std::string openFlag;      // "1" when enterable from the match queue
    std::string group;         // decimal room group of the room tree
    // Read from a packet: the closed text, game id and group key were not
    // carried (the parser gives the group key and, in a game list, the game).
    bool packetForm = false;
};

// A room of the store's game list; owned by the store through its game.
struct RoomEntry : RoomRecord {
    GameEntry* game = nullptr; // the game it was listed under, not owned
};

// The values of a game, as a reply lists them.
struct GameRecord {
    std::string id;
    std::string name;        // game code, as "QTZ"
    std::string chinesename; // display name
    std::string version;
};

// A game of the store's game list. The store deletes the rooms
// (CLobbyData::ClearGameLists); the game's destructor frees only the list.
struct GameEntry : GameRecord {
    std::vector<RoomEntry*> rooms;
};

struct RoomPlayerRecord {
    std::string playerID;
    std::string NiChen; // nickname
    int sex = 0;
    std::string score, Total, Win, Lose, Draw, Disconnected, Money;
};

struct PlayerCountEntry {
    int roomId = 0;
    int playerCount = 0;
};

// ---- Messages --------------------------------------------------------------

class CMessage {
public:
    explicit CMessage(int messageType) : type(messageType) {}
    virtual ~CMessage();
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;

    int type;
};

class CLoginAckMsg : public CMessage {
public:
    CLoginAckMsg() : CMessage(LOBBY_MSG_LOGIN_KEY) {}
    ~CLoginAckMsg() override;
    std::string key;
};

class CLoginSuccessMsg : public CMessage {
public:
    CLoginSuccessMsg() : CMessage(LOBBY_MSG_LOGIN_SUCCESS) {}
    ~CLoginSuccessMsg() override;
    std::string memberId, money, nickName;
    int sex = 0;
    std::string moneyVesk, gouWuJuan, extra;
    int vip = 0;
    int locked = 0;
};

class CLoginFailedMsg : public CMessage {
public:
    CLoginFailedMsg() : CMessage(LOBBY_MSG_LOGIN_FAILED) {}
    ~CLoginFailedMsg() override;
    std::string reason;
};

class CNeedUpdateMsg : public CMessage {
public:
    CNeedUpdateMsg() : CMessage(LOBBY_MSG_NEED_UPDATE) {}
    ~CNeedUpdateMsg() override;
};

class CStartGameMsg : public CMessage {
public:
    CStartGameMsg() : CMessage(LOBBY_MSG_START_GAME) {}
    ~CStartGameMsg() override;
    std::string id, roomid, ticket;
};

class CRejectStartGame : public CMessage {
public:
    CRejectStartGame() : CMessage(LOBBY_MSG_REJECT_START) {}
    ~CRejectStartGame() override;
    std::string reason; // Base64-decoded bytes
    std::string id, roomid;
};

// The game list itself goes into the store.
class CGameInfoMsg : public CMessage {
public:
    CGameInfoMsg() : CMessage(LOBBY_MSG_GAME_INFO) {}
    ~CGameInfoMsg() override;
};

class CPlayerKickMsg : public CMessage {
public:
    CPlayerKickMsg() : CMessage(LOBBY_MSG_PLAYER_KICK) {}
    ~CPlayerKickMsg() override;
    std::string reason, close, recontect;
};

// The room's desk view takes the desk list over with TakeDesks and deletes it
// itself; a list nobody took is deleted with the message.
class CDeskInfoMsg : public CMessage {
public:
    CDeskInfoMsg() : CMessage(LOBBY_MSG_DESK_INFO) {}
    ~CDeskInfoMsg() override;
    CRoomDeskList* TakeDesks() {
        CRoomDeskList* list = desks;
        desks = nullptr;
        return list;
    }
    int autoArrange = 1;
    CRoomDeskList* desks = nullptr;
};

class CPlayerChangeMsg : public CMessage {
public:
    CPlayerChangeMsg() : CMessage(LOBBY_MSG_PLAYER_CHANGE) {}
    ~CPlayerChangeMsg() override;
    std::string PlayerID, RoomID, DeskId, niChen, SeatNo;
    int sex = 0;
    int OnDesk = 0;
};

class CValidateFailMsg : public CMessage {
public:
    CValidateFailMsg() : CMessage(LOBBY_MSG_VALIDATE_FAIL) {}
    ~CValidateFailMsg() override;
    std::string reason;
};

class CNoticeMsg : public CMessage {
public:
    CNoticeMsg() : CMessage(LOBBY_MSG_NOTICE) {}
    ~CNoticeMsg() override;
    std::string body; // Base64-decoded bytes
    int style = 1;
    std::string extra = "0";
};

class CEnterDeskAKMsg : public CMessage {
public:
    CEnterDeskAKMsg() : CMessage(LOBBY_MSG_ENTER_DESK_AK) {}
    ~CEnterDeskAKMsg() override;
    int Success = 1;
};

class CPlayerStateMsg : public CMessage {
public:
    CPlayerStateMsg() : CMessage(LOBBY_MSG_PLAYER_STATE) {}
    ~CPlayerStateMsg() override;
    std::string playerID, deskid, seatNo;
    int ready = 0;
};

class CGameStartMsg : public CMessage {
public:
    CGameStartMsg() : CMessage(LOBBY_MSG_GAME_START) {}
    ~CGameStartMsg() override;
    std::string RoomID, DeskId;
};

class CGameOverMsg : public CMessage {
public:
    CGameOverMsg() : CMessage(LOBBY_MSG_GAME_OVER) {}
    ~CGameOverMsg() override;
    std::string RoomID, DeskId;
};

class CLobbyChatMsg : public CMessage {
public:
    CLobbyChatMsg() : CMessage(LOBBY_MSG_CHAT) {}
    ~CLobbyChatMsg() override;
    int sysmsg = 0;
    uint32_t colour = 0; // red in the low byte, then green, then blue
    std::string playername, messageplace, sendto, chatcontent;
};

class CRoomPlayerList : public CMessage {
public:
    CRoomPlayerList() : CMessage(LOBBY_MSG_ROOM_PLAYER_LIST) {}
    ~CRoomPlayerList() override;
    std::vector<RoomPlayerRecord*> players; // owned
};

class CRoomPlayerRef : public CMessage {
public:
    CRoomPlayerRef() : CMessage(LOBBY_MSG_ROOM_PLAYER_REF) {}
    ~CRoomPlayerRef() override;
    RoomPlayerRecord player;
};

class CRoomPlayerLeave : public CMessage {
public:
    CRoomPlayerLeave() : CMessage(LOBBY_MSG_ROOM_PLAYER_LEAVE) {}
    ~CRoomPlayerLeave() override;
    std::string playerID;
};

class CAddGameList : public CMessage {
public:
    CAddGameList() : CMessage(LOBBY_MSG_ADD_GAME) {}
    ~CAddGameList() override;
    std::vector<GameRecord*> games; // owned
};

class CRemoveGameList : public CMessage {
public:
    CRemoveGameList() : CMessage(LOBBY_MSG_REMOVE_GAME) {}
    ~CRemoveGameList() override;
    std::vector<std::string> gameIds;
};

class CAddRoomList : public CMessage {
public:
    CAddRoomList() : CMessage(LOBBY_MSG_ADD_ROOM) {}
    ~CAddRoomList() override;
    std::vector<RoomRecord*> rooms; // owned
};

class CRemoveRoomList : public CMessage {
public:
    CRemoveRoomList() : CMessage(LOBBY_MSG_REMOVE_ROOM) {}
    ~CRemoveRoomList() override;
    std::vector<std::string> roomIds;
};

class CPlayerCountList : public CMessage {
public:
    CPlayerCountList() : CMessage(LOBBY_MSG_PLAYER_COUNT) {}
    ~CPlayerCountList() override;
    std::vector<PlayerCountEntry*> counts; // owned
};

class CMoneyIsNotEnoughMsg : public CMessage {
public:
    CMoneyIsNotEnoughMsg() : CMessage(LOBBY_MSG_MONEY_NOT_ENOUGH) {}
    ~CMoneyIsNotEnoughMsg() override;
    std::string text;
    std::string address; // Base64-decoded web address
};
