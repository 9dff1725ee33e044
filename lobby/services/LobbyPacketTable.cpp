/*
 * Holds the lobby's message descriptions as constant tables and finds a row by its exact message
 * name. Request rows say how many leading body attributes travel as fields; reply rows say under
 * which elements and attribute names received fields are set out as text. The two nested lists
 * keep their element names in separate objects, because a single row has room for one element and
 * one attribute list. The attribute order here has to agree with the reading order in
 * LobbyProtocol.cpp, which goes by position and ignores the names.
 */
#include "LobbyPacketTable.h"

#include <cstddef>

namespace {

// Each count covers attributes from the front of the body element, so a builder's attribute order
// and its count here must change together. Login shows this: BuildLogin writes id, version and
// gamename, and a count of 2 takes just the first two.
const LobbyRequestRow kRequests[] = {
    {"Login", 2},            // id, version; the game name is not carried
    {"PlayerValidate", 2},   // id, ticket
    {"RequestRoomList", 1},  // name
    {"RequestEnterRoom", 2}, // id, roomid
    {"RequestEnterDesk", 3}, // roomid, deskid, seat
    {"Chat", 6},             // sysmsg, color, playername, messageplace, sendto, chatcontent
    {"PingData", 0},
    {"MACAddr", 1},
    {"RequestEnterDeskMessage", 3},
    {"RequestDeskList", 3},
};

const char* const kPlayerKeyAttrs[] = {"id", "ticket"};
// The parser skips the first of these nine positions and reads the other eight in this order.
// Inserting a name in the middle would shift each later value into the wrong message field.
const char* const kLoginSuccessAttrs[] = {"name",     "money", "vip",       "locked",   "memberId",
                                          "nickName", "sex",   "moneyVesk", "gouWuJuan"};
const char* const kReasonAttrs[] = {"reason"};
const char* const kGameTypeAttrs[] = {"GameType"};
const char* const kKickAttrs[] = {"reason", "close", "recontect"};
const char* const kReadyAttrs[] = {"id", "ticket", "roomid"};
const char* const kEnterFailedAttrs[] = {"id", "roomid", "reason"};
const char* const kSuccessAttrs[] = {"Success"};
const char* const kChangeDeskAttrs[] = {"PlayerID", "niChen", "RoomID", "DeskId",
                                        "SeatNo",   "OnDesk", "sex"};
const char* const kPlayerStateAttrs[] = {"playerID", "deskid", "seatNo", "ready"};
const char* const kPlayerIdAttrs[] = {"playerID"};
const char* const kDeskAttrs[] = {"RoomID", "DeskId"};
const char* const kChatAttrs[] = {"sysmsg",       "color",  "playername",
                                  "messageplace", "sendto", "chatcontent"};
const char* const kNoticeAttrs[] = {"body", "style"};
const char* const kRoomPlayerAttrs[] = {"playerID", "NiChen", "sex",  "score",        "Total",
                                        "Win",      "Lose",   "Draw", "Disconnected", "Money"};
const char* const kGameAttrs[] = {"id", "name", "chinesename", "version"};
const char* const kIdAttrs[] = {"id"};
// These are the first nine of the twelve positions TakeRoom reads. CompletePacketRoom sets what
// the last three would have given.
const char* const kRoomAttrs[] = {"id",          "chinesename", "ip",          "port",  "vip",
                                  "playercount", "style",       "description", "GameId"};
const char* const kCountAttrs[] = {"Ri", "pc"};
const char* const kDeskListDeskAttrs[] = {"Name", "RoomId", "DeskId", "playerCount", "start"};
const char* const kDeskListPlayerAttrs[] = {"PlayerId", "NiChen", "SeatNo", "ready", "sex"};

// Taking the array by reference lets the compiler supply N, so a count cannot drift from its list:
// kIdAttrs gives 1 and kRoomPlayerAttrs gives 10. A plain pointer does not compile here.
template <size_t N> constexpr int Count(const char* const (&)[N]) {
    return static_cast<int>(N);
}

const unsigned kShort = 255;
const unsigned kLong = 32767;

// attrs is used twice, as the pointer and inside Count, so it must be one of the arrays above.
#define FIXED(name, game, element, attrs, limit)                                                   \
    { name, game, LobbyReplyShape::Fixed, nullptr, element, attrs, Count(attrs), limit }
#define EMPTY(name, game)                                                                          \
    { name, game, LobbyReplyShape::Fixed, nullptr, nullptr, nullptr, 0, kShort }
// A null wrapper means the items directly follow the Message element. RoomPlayerList is the row
// with a wrapper, and the parser steps over one element before reading its players.
#define LIST(name, game, wrapper, item, attrs)                                                     \
    { name, game, LobbyReplyShape::List, wrapper, item, attrs, Count(attrs), kLong }

// The GameList and DeskList rows leave element and attributes null; their shape value sends the
// reader of the row to the nested names below.
const LobbyReplyRow kReplies[] = {
    FIXED("LoginKey", "LoginKey", "player", kPlayerKeyAttrs, kShort),
    FIXED("LoginSuccess", "Login", "player", kLoginSuccessAttrs, kShort),
    FIXED("LoginFailed", "LoginKey", "failed", kReasonAttrs, kShort),
    EMPTY("LowClientVersion", "QTZ"),
    FIXED("ValidateSuccess", "CommonGame", "GameInfo", kGameTypeAttrs, kShort),
    FIXED("ValidateFailed", "QTZ", "kick", kReasonAttrs, kShort),
    FIXED("KickPlayer", "QTZ", "kick", kKickAttrs, kShort),
    EMPTY("KeepAlive", "QTZ"),
    EMPTY("PingData", "QTZ"),
    FIXED("ReadyToEnterRoom", "lobby", "player", kReadyAttrs, kShort),
    FIXED("EnterRoomFailed", "QTZ", "kick", kEnterFailedAttrs, kShort),
    FIXED("EnterDeskAK", "QTZ", "result", kSuccessAttrs, kShort),
    FIXED("PlayerChangeDesk", "QTZ", "player", kChangeDeskAttrs, kShort),
    FIXED("PlayerState", "QTZ", "player", kPlayerStateAttrs, kShort),
    FIXED("PlayerLeave", "QTZ", "player", kPlayerIdAttrs, kShort),
    FIXED("GameStart", "QTZ", "desk", kDeskAttrs, kShort),
    FIXED("GameOver", "QTZ", "desk", kDeskAttrs, kShort),
    FIXED("Chat", "lobby", "desk", kChatAttrs, kShort),
    FIXED("Notice", "Lobby", "Notice", kNoticeAttrs, kLong),
    FIXED("RefreshPlayerInfo", "QTZ", "player", kRoomPlayerAttrs, kLong),
    LIST("RoomPlayerList", "QTZ", "Room", "player", kRoomPlayerAttrs),
    LIST("AddGame", "Lobby", nullptr, "addgame", kGameAttrs),
    LIST("RemoveGame", "Lobby", nullptr, "removegame", kIdAttrs),
    LIST("AddRoom", "Lobby", nullptr, "addroom", kRoomAttrs),
    LIST("RemoveRoom", "Lobby", nullptr, "removeroom", kIdAttrs),
    LIST("PlayerCount", "Lobby", nullptr, "room", kCountAttrs),
    {"GameList", "Lobby", LobbyReplyShape::GameList, nullptr, nullptr, nullptr, 0, kLong},
    {"DeskList", "QTZ", LobbyReplyShape::DeskList, nullptr, nullptr, nullptr, 0, kDeskFieldLimit},
};

#undef FIXED
#undef EMPTY
#undef LIST

} // namespace

const LobbyNestedNames kLobbyDeskListNames = {"Room",
                                              "AutoArrange",
                                              "desk",
                                              kDeskListDeskAttrs,
                                              Count(kDeskListDeskAttrs),
                                              "player",
                                              kDeskListPlayerAttrs,
                                              Count(kDeskListPlayerAttrs)};

// The outer names are null because games directly follow Message. Both attribute lists are shared
// with the AddGame and AddRoom rows, so an edit to either changes two messages.
const LobbyNestedNames kLobbyGameListNames = {
    nullptr, nullptr, "game", kGameAttrs, Count(kGameAttrs), "room", kRoomAttrs, Count(kRoomAttrs)};

// The result points into the constant table: it stays valid for the whole run and must not be
// freed. The comparison is case-sensitive, and null means that the name has no packet form as a
// request.
const LobbyRequestRow* FindLobbyRequestRow(const std::string& name) {
    for (const LobbyRequestRow& row : kRequests)
        if (name == row.name) return &row;
    return nullptr;
}

// Requests and replies are searched separately because Chat and PingData occur in both tables with
// different row types.
const LobbyReplyRow* FindLobbyReplyRow(const std::string& name) {
    for (const LobbyReplyRow& row : kReplies)
        if (name == row.name) return &row;
    return nullptr;
}
