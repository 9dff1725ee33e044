/*
 * Writes the lobby's requests as XML text and turns received XML into message objects. The
 * builders all go through BuildRequest, which fixes the three-level layout. On the way in, Parse
 * loads the text, reads the message name, turns away names the room connection does not carry, and
 * then runs ParseBody under the store lock. ParseBody picks the branch for the name and takes
 * values strictly by position through Walk, so the order of the Take calls is the message format.
 * Most results live in the returned message, but a game list and the player's money go straight
 * into the store.
 */
#include "LobbyProtocol.h"

#include "LobbyData.h"
#include "ListCost.h"
#include "LobbyMessages.h"
#include "SystemSeam.h"
#include "ReceivedValue.h"
#include "Loomreader.h"
#include "RoomDeskList.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

// ---- Request builders ------------------------------------------------------

namespace {

// Holds addresses and copies nothing, so the strings must outlive the BuildRequest call. The
// builders meet this by passing their own reference parameters.
typedef std::pair<const char*, const std::string*> Attr;

// GameMessage(game) > Message(name, type="Request") > body(attributes...).
unsigned char* BuildRequest(const char* game, const char* name, const char* body,
                            std::initializer_list<Attr> attributes, unsigned* length) {
    XMLTextWriter writer;
    writer.WriteStartElement("GameMessage");
    writer.WriteAttributeString("game", game);
    writer.WriteStartElement("Message");
    writer.WriteAttributeString("name", name);
    writer.WriteAttributeString("type", "Request");
    writer.WriteStartElement(body);
    // The attributes go out in list order, and that order is part of the format: a request row in
    // the packet table counts its fields from the first attribute.
    for (const Attr& a : attributes)
        writer.WriteAttributeString(a.first, *a.second);
    // The three end calls close the body, Message and GameMessage in turn, and must come before
    // the text is fetched.
    writer.WriteEndElement();
    writer.WriteEndElement();
    writer.WriteEndElement();
    return writer.GetXmlData(length);
}

} // namespace

// gamename stands last so that the two fields of the Login packet row are id and version.
unsigned char* CLobbyProtocol::BuildLogin(const std::string& id, const std::string& version,
                                          const std::string& gamename, unsigned* length) {
    return BuildRequest("Lobby", "Login", "player",
                        {{"id", &id}, {"version", &version}, {"gamename", &gamename}}, length);
}

unsigned char* CLobbyProtocol::BuildPlayerValidate(const std::string& id, const std::string& ticket,
                                                   unsigned* length) {
    return BuildRequest("Lobby", "PlayerValidate", "player", {{"id", &id}, {"ticket", &ticket}},
                        length);
}

unsigned char* CLobbyProtocol::BuildRequestRoomList(const std::string& name, unsigned* length) {
    return BuildRequest("Lobby", "RequestRoomList", "member", {{"name", &name}}, length);
}

unsigned char* CLobbyProtocol::BuildRequestEnterRoom(const std::string& id,
                                                     const std::string& roomid, unsigned* length) {
    return BuildRequest("Lobby", "RequestEnterRoom", "player", {{"id", &id}, {"roomid", &roomid}},
                        length);
}

unsigned char* CLobbyProtocol::BuildRequestEnterDesk(const std::string& roomid,
                                                     const std::string& deskid,
                                                     const std::string& seat, unsigned* length) {
    return BuildRequest("QTZ", "RequestEnterDesk", "game",
                        {{"roomid", &roomid}, {"deskid", &deskid}, {"seat", &seat}}, length);
}

// The six attributes stand in the same order as the Chat reply reads them, and color uses the
// comma form that ParseColour takes apart.
unsigned char* CLobbyProtocol::BuildChat(const std::string& color, const std::string& playername,
                                         const std::string& messageplace, const std::string& sendto,
                                         const std::string& chatcontent, unsigned* length) {
    // Attr needs the address of a std::string, so the fixed value must be a string object and not
    // a literal. The Chat branch of ParseBody treats "1" as a system message and anything else,
    // such as this "0", as an ordinary one.
    static const std::string kNotSystem = "0";
    return BuildRequest("lobby", "Chat", "chat",
                        {{"sysmsg", &kNotSystem},
                         {"color", &color},
                         {"playername", &playername},
                         {"messageplace", &messageplace},
                         {"sendto", &sendto},
                         {"chatcontent", &chatcontent}},
                        length);
}

// ---- Reply parser ----------------------------------------------------------

namespace {

// The reader's flat walk as the parser uses it. Next moves to the next
// element; Take moves the element's attribute cursor one position and gives
// that value ("" past the last attribute; the element's own text when it has
// no attributes at all).
class Walk {
public:
    // Keeps a reference, so the reader must outlive the walk. Until the first Next, At answers
    // false.
    explicit Walk(XMLTextReader& reader) : m_reader(reader) {}
    // The assignment is intended: the result is remembered so that At answers false once the
    // elements run out, which is what ends the list loops.
    bool Next() { return m_have = m_reader.Read(); }
    bool At(const char* name) { return m_have && m_reader.Name() == name; }
    // The result of the move is ignored on purpose, so an element with too few attributes yields
    // empty strings instead of an error.
    std::string Take() {
        m_reader.MoveToNextAttribute();
        return m_reader.Value();
    }
    // Passes over a position nobody needs. Leaving the call out would make the next Take return
    // this value instead of its own.
    void Skip() { m_reader.MoveToNextAttribute(); }
    // An optional last position: read only when the attribute exists.
    void TakeIfPresent(std::string& out) {
        // When the attribute is missing, out keeps what it held; a plain Take would overwrite it.
        if (m_reader.MoveToNextAttribute()) out = m_reader.Value();
    }
    std::string TakeDecoded() {
        std::string v = Take();
        return Base64Decode(v.data(), static_cast<int>(v.size()));
    }

private:
    XMLTextReader& m_reader;
    bool m_have = false;
};

// "host,alternate": the text before the first comma is the first part; the
// text after it the second, unless the comma stands first; no comma: the
// whole value is the first part. A missing second part is "0".
void SplitPair(const std::string& value, std::string& first, std::string& second) {
    // For "5000,6000" the comma is at 4 and the parts are "5000" and "6000". "5000" alone gives
    // "5000" and "0", and ",6000" gives an empty first part and "0". "5000," has its comma past
    // the start, so the second part is empty and not "0".
    size_t comma = value.find(',');
    first = value.substr(0, comma);
    second = (comma != std::string::npos && comma > 0) ? value.substr(comma + 1) : "0";
}

// "r,g,b" -> red + green * 256 + blue * 65536, each part cut to 8 bits;
// missing parts read as 0, anything after a third comma is ignored.
uint32_t ParseColour(const std::string& value) {
    // "255,128,0" gives 255 + 128 * 256 + 0 = 33023. A part that converts to 300 is cut to 44 and
    // so cannot spill into the next colour.
    uint32_t colour = 0;
    size_t start = 0;
    // After a trailing comma start equals the size, where substr still returns an empty piece; it
    // would throw only for a start beyond the size.
    for (int part = 0; part < 3 && start <= value.size(); ++part) {
        size_t comma = value.find(',', start);
        std::string piece =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        colour |= (static_cast<uint32_t>(ClampedAtoi(piece)) & 0xFF) << (8 * part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return colour;
}

// Shared by GameList and AddGame, so a new position here changes how both are read.
void TakeGame(Walk& w, GameRecord& game) {
    game.id = w.Take();
    game.name = w.Take();
    game.chinesename = w.Take();
    game.version = w.Take();
}

// Reads the twelve positions of the text form, for GameList and AddRoom alike. A packet room has
// only nine, so its last three come back empty, and CompletePacketRoom must run afterwards to
// settle them.
void TakeRoom(Walk& w, RoomRecord& room) {
    room.id = w.Take();
    room.chinesename = w.Take();
    // Host and port are each a pair, and both second parts fall back to "0" when there is no
    // alternate.
    SplitPair(w.Take(), room.host, room.alternateHost);
    SplitPair(w.Take(), room.port, room.alternatePort);
    room.vip = FlagUnlessFalse(w.Take());
    room.playercount = ClampedAtoi(w.Take());
    room.style = w.Take();
    room.category = ClampedAtoi(w.Take());
    room.openFlag = w.Take();
    room.closedText = w.Take();
    room.gameId = w.Take();
    room.group = w.Take();
}

// A room translated from a packet: positions 10 to 12 were not carried.
// The closed text stays empty; the group key comes from the room id; the
// game id is the listed game's (empty for AddRoom: the windows choose).
void CompletePacketRoom(RoomRecord& room, const std::string& listedGameId) {
    // Must follow TakeRoom: it needs the room id already read, and it overwrites values TakeRoom
    // has just assigned.
    room.packetForm = true;
    room.closedText.clear();
    room.gameId = listedGameId;
    room.group = CLobbyData::Instance()->PacketRoomGroup(room.id);
}

// Shared by RoomPlayerList and RefreshPlayerInfo, in the order of kRoomPlayerAttrs. Apart from sex
// the values stay text, so scores and money reach the message exactly as sent.
void TakeRoomPlayer(Walk& w, RoomPlayerRecord& p) {
    p.playerID = w.Take();
    p.NiChen = w.Take();
    p.sex = ClampedAtoi(w.Take());
    p.score = w.Take();
    p.Total = w.Take();
    p.Win = w.Take();
    p.Lose = w.Take();
    p.Draw = w.Take();
    p.Disconnected = w.Take();
    p.Money = w.Take();
}

// Elements named `item` following the Message element, one entry each.
template <class List, class Fill> void TakeItems(Walk& w, const char* item, List& list, Fill fill) {
    // Stops at the first element with another name, so anything behind it is not read, and a
    // different first element leaves the list empty. fill may take attributes but must not call
    // Next, since the loop itself moves on after each entry.
    w.Next();
    while (w.At(item)) {
        fill(w, list);
        w.Next();
    }
}

// The list is read whole before the store sees any of it: a list that is
// refused, or that fails half way, leaves the store's list, the request
// stamp and the settings as they were.
CMessage* ParseGameList(Walk& w, CLobbyData* store, ReceivedForm form, size_t length) {
    // Made before anything else, so that running out of memory here cannot leave the store half
    // changed. The message carries no games; they are handed to the store's m_gameList.
    std::unique_ptr<CGameInfoMsg> msg(new CGameInfoMsg);

    // Games under construction, with their rooms, until the store takes them.
    struct PendingGames {
        std::vector<GameEntry*> games;
        // Frees the games and their rooms on each way out before the swap, whether by refusal or
        // by exception. After the swap it runs over whatever m_gameList held until then.
        ~PendingGames() {
            for (GameEntry* game : games) {
                for (RoomEntry* room : game->rooms)
                    delete room;
                delete game;
            }
        }
    } pending;

    // Games and rooms share one counter, which is tested before each allocation: two games with
    // three rooms each end at 8. A count that is too high for the text's length drops the whole
    // list.
    size_t entries = 0;
    w.Next();
    while (w.At("game")) {
        if (!ListWithinBudget(++entries, length)) return nullptr;
        // made owns the game until push_back has succeeded, because push_back can throw. From then
        // on pending owns it, and release prevents a second delete.
        std::unique_ptr<GameEntry> made(new GameEntry);
        GameEntry* game = made.get();
        pending.games.push_back(game);
        made.release();
        // Filled only after pending has the game, so an exception while reading still frees it.
        TakeGame(w, *game);
        w.Next();
        // The walk is flat and shows no closing elements, so a room belongs to the game read most
        // recently. A room ahead of the first game ends the outer loop, and the list comes out
        // empty.
        while (w.At("room")) {
            if (!ListWithinBudget(++entries, length)) return nullptr;
            std::unique_ptr<RoomEntry> room(new RoomEntry);
            TakeRoom(w, *room);
            if (form == ReceivedForm::Packet) CompletePacketRoom(*room, game->id);
            // This pointer stays good when the vector grows or is swapped, because the vector
            // holds pointers and the game itself does not move.
            room->game = game;
            game->rooms.push_back(room.get());
            room.release();
            w.Next();
        }
    }

    // A room list that came back slowly makes the next start choose the
    // fastest server first.
    const uint32_t stamp = store->GetRequestTime();
    // A stamp of 0 means that no request is being timed, so a list arriving then changes no
    // setting.
    if (stamp > 0) {
        // Unsigned 32-bit subtraction stays right when the tick counter wraps: a stamp of
        // 4294967000 and a count of 704 give 1000.
        const uint32_t elapsed = systemseam::TickCount() - stamp;
        // Both sides are widened to 64 bits so that a large elapsed time is not taken for a
        // negative number.
        if (static_cast<int64_t>(elapsed) > static_cast<int64_t>(store->m_timeValue[4])) {
            store->m_timeText[3] = "1";
            systemseam::WriteIniValue(store->m_configFile, "SYSTEM", "time4", "1");
        }
    }
    store->ClearRequestTime();
    // The old lists must go before the swap. The swap passes the vector's former content to
    // pending, whose destructor deletes each pointer still in it, so ClearGameLists must leave no
    // freed pointers behind in m_gameList.
    store->ClearGameLists();
    store->m_gameList.swap(pending.games);
    return msg.release();
}

CMessage* ParseDeskList(Walk& w) {
    std::unique_ptr<CDeskInfoMsg> msg(new CDeskInfoMsg);
    w.Next();
    // Without a Room element the message still goes out, with its autoArrange and desks untouched
    // by this function.
    if (!w.At("Room")) return msg.release();
    // Read before the first desk, because the value is passed on to each AddDesk call.
    msg->autoArrange = FlagUnlessFalse(w.Take());
    std::unique_ptr<CRoomDeskList> desks(new CRoomDeskList);
    w.Next();
    while (w.At("desk")) {
        // Each value gets its own statement because C++ does not fix the order in which call
        // arguments are evaluated. Take calls placed inside the AddDesk call could read the
        // positions in the wrong order. The player values below follow the same rule.
        std::string name = w.Take();
        std::string roomId = w.Take();
        std::string deskId = w.Take();
        w.Skip(); // playerCount: the players themselves follow
        int started = FlagUnlessFalse(w.Take());
        CRoomDeskInfo* desk = desks->AddDesk(started, msg->autoArrange, name, roomId, deskId);
        w.Next();
        while (w.At("player")) {
            std::string playerId = w.Take();
            std::string nickname = w.Take();
            std::string seatNo = w.Take();
            int ready = FlagUnlessFalse(w.Take());
            int sex = ClampedAtoi(w.Take());
            // A desk that could not be allocated takes no players.
            if (desk) desk->AddPlayer(playerId, nickname, seatNo, ready, sex);
            w.Next();
        }
    }
    // Ownership passes to the message only when the list is complete; until then an exception
    // frees the desks through the unique_ptr.
    msg->desks = desks.release();
    return msg.release();
}

// Everything after the message name; runs under the store lock.
CMessage* ParseBody(const std::string& name, Walk& w, CLobbyData* store, ReceivedForm form,
                    size_t length) {
    // The simple branches share one pattern: Next moves to the body element, the Take calls follow
    // the attribute order, and the unique_ptr frees the message if a step throws. Here the first
    // attribute, the id, is passed over and the second becomes the key.
    if (name == "LoginKey") {
        std::unique_ptr<CLoginAckMsg> m(new CLoginAckMsg);
        w.Next();
        w.Skip();
        m->key = w.Take();
        return m.release();
    }
    if (name == "LoginSuccess") {
        std::unique_ptr<CLoginSuccessMsg> m(new CLoginSuccessMsg);
        w.Next();
        w.Skip();
        m->money = w.Take();
        m->vip = EqualsTrue(w.Take());
        m->locked = EqualsTrue(w.Take());
        m->memberId = w.Take();
        m->nickName = w.Take();
        m->sex = ClampedAtoi(w.Take());
        m->moneyVesk = w.Take();
        m->gouWuJuan = w.Take();
        // The packet row lists nine attributes and this is the tenth, so a LoginSuccess translated
        // from a packet leaves extra as it was.
        w.TakeIfPresent(m->extra);
        return m.release();
    }
    if (name == "LoginFailed") {
        std::unique_ptr<CLoginFailedMsg> m(new CLoginFailedMsg);
        w.Next();
        m->reason = w.Take();
        return m.release();
    }
    if (name == "LowClientVersion") return new CNeedUpdateMsg;
    if (name == "ReadyToEnterRoom") {
        std::unique_ptr<CStartGameMsg> m(new CStartGameMsg);
        w.Next();
        m->id = w.Take();
        m->ticket = w.Take();
        m->roomid = w.Take();
        return m.release();
    }
    if (name == "EnterRoomFailed") {
        std::unique_ptr<CRejectStartGame> m(new CRejectStartGame);
        w.Next();
        m->id = w.Take();
        m->roomid = w.Take();
        // This reason is sent in Base64, while LoginFailed, KickPlayer and ValidateFailed send
        // theirs as plain text.
        m->reason = w.TakeDecoded();
        return m.release();
    }
    if (name == "KickPlayer") {
        std::unique_ptr<CPlayerKickMsg> m(new CPlayerKickMsg);
        w.Next();
        m->reason = w.Take();
        m->close = w.Take();
        m->recontect = w.Take();
        return m.release();
    }
    if (name == "PlayerChangeDesk") {
        std::unique_ptr<CPlayerChangeMsg> m(new CPlayerChangeMsg);
        w.Next();
        m->PlayerID = w.Take();
        m->niChen = w.Take();
        m->RoomID = w.Take();
        m->DeskId = w.Take();
        m->SeatNo = w.Take();
        m->OnDesk = FlagUnlessFalse(w.Take());
        m->sex = ClampedAtoi(w.Take());
        return m.release();
    }
    if (name == "ValidateFailed") {
        std::unique_ptr<CValidateFailMsg> m(new CValidateFailMsg);
        w.Next();
        m->reason = w.Take();
        return m.release();
    }
    if (name == "Notice") {
        std::unique_ptr<CNoticeMsg> m(new CNoticeMsg);
        w.Next();
        m->body = w.TakeDecoded();
        m->style = ClampedAtoi(w.Take());
        // A third position beyond the two in the packet row, read only if it was sent.
        w.TakeIfPresent(m->extra);
        return m.release();
    }
    if (name == "EnterDeskAK") {
        std::unique_ptr<CEnterDeskAKMsg> m(new CEnterDeskAKMsg);
        w.Next();
        m->Success = FlagUnlessFalse(w.Take());
        return m.release();
    }
    if (name == "PlayerState") {
        std::unique_ptr<CPlayerStateMsg> m(new CPlayerStateMsg);
        w.Next();
        m->playerID = w.Take();
        m->deskid = w.Take();
        m->seatNo = w.Take();
        m->ready = FlagUnlessFalse(w.Take());
        return m.release();
    }
    if (name == "GameStart") {
        std::unique_ptr<CGameStartMsg> m(new CGameStartMsg);
        w.Next();
        m->RoomID = w.Take();
        m->DeskId = w.Take();
        return m.release();
    }
    if (name == "GameOver") {
        std::unique_ptr<CGameOverMsg> m(new CGameOverMsg);
        w.Next();
        m->RoomID = w.Take();
        m->DeskId = w.Take();
        return m.release();
    }
    if (name == "Chat") {
        std::unique_ptr<CLobbyChatMsg> m(new CLobbyChatMsg);
        w.Next();
        // Only the exact text "1" marks a system message; "true" or an empty value counts as
        // ordinary chat.
        m->sysmsg = w.Take() == "1" ? 1 : 0;
        m->colour = ParseColour(w.Take());
        m->playername = w.Take();
        m->messageplace = w.Take();
        m->sendto = w.Take();
        m->chatcontent = w.Take();
        return m.release();
    }
    if (name == "RefreshPlayerInfo") {
        std::unique_ptr<CRoomPlayerRef> m(new CRoomPlayerRef);
        w.Next();
        TakeRoomPlayer(w, m->player);
        return m.release();
    }
    if (name == "PlayerLeave") {
        std::unique_ptr<CRoomPlayerLeave> m(new CRoomPlayerLeave);
        w.Next();
        m->playerID = w.Take();
        return m.release();
    }
    // Neither this name nor "playerinfo" has a row among the packet replies.
    if (name == "MoneyIsNotEnough") {
        std::unique_ptr<CMoneyIsNotEnoughMsg> m(new CMoneyIsNotEnoughMsg);
        w.Next();
        m->text = w.Take();
        m->address = w.TakeDecoded();
        return m.release();
    }
    // Writes the second attribute directly into the store, which is why the branch depends on the
    // lock taken by Parse. The null result here means handled, not failed.
    if (name == "playerinfo") {
        w.Next();
        w.Skip();
        store->m_money = w.Take();
        return nullptr;
    }
    if (name == "GameList") return ParseGameList(w, store, form, length);
    if (name == "DeskList") return ParseDeskList(w);
    if (name == "RoomPlayerList") {
        std::unique_ptr<CRoomPlayerList> m(new CRoomPlayerList);
        w.Next(); // the first body element is passed over, whatever its name
        // TakeItems makes its own first move, so reading starts at the second body element. As in
        // the other lists of pointers, the record is released only once the vector has it, so a
        // failing push_back leaks nothing.
        TakeItems(w, "player", m->players, [](Walk& w, std::vector<RoomPlayerRecord*>& list) {
            std::unique_ptr<RoomPlayerRecord> p(new RoomPlayerRecord);
            TakeRoomPlayer(w, *p);
            list.push_back(p.get());
            p.release();
        });
        return m.release();
    }
    if (name == "AddGame") {
        std::unique_ptr<CAddGameList> m(new CAddGameList);
        TakeItems(w, "addgame", m->games, [](Walk& w, std::vector<GameRecord*>& list) {
            std::unique_ptr<GameRecord> g(new GameRecord);
            TakeGame(w, *g);
            list.push_back(g.get());
            g.release();
        });
        return m.release();
    }
    if (name == "RemoveGame") {
        std::unique_ptr<CRemoveGameList> m(new CRemoveGameList);
        // The ids are held by value, so no guard is needed around the push.
        TakeItems(w, "removegame", m->gameIds,
                  [](Walk& w, std::vector<std::string>& list) { list.push_back(w.Take()); });
        return m.release();
    }
    if (name == "AddRoom") {
        std::unique_ptr<CAddRoomList> m(new CAddRoomList);
        // form is captured because a packet room needs completing here as well; its game id stays
        // empty since no listed game surrounds it.
        TakeItems(w, "addroom", m->rooms, [form](Walk& w, std::vector<RoomRecord*>& list) {
            std::unique_ptr<RoomRecord> r(new RoomRecord);
            TakeRoom(w, *r);
            if (form == ReceivedForm::Packet) CompletePacketRoom(*r, std::string());
            list.push_back(r.get());
            r.release();
        });
        return m.release();
    }
    if (name == "RemoveRoom") {
        std::unique_ptr<CRemoveRoomList> m(new CRemoveRoomList);
        TakeItems(w, "removeroom", m->roomIds,
                  [](Walk& w, std::vector<std::string>& list) { list.push_back(w.Take()); });
        return m.release();
    }
    if (name == "PlayerCount") {
        std::unique_ptr<CPlayerCountList> m(new CPlayerCountList);
        TakeItems(w, "room", m->counts, [](Walk& w, std::vector<PlayerCountEntry*>& list) {
            std::unique_ptr<PlayerCountEntry> c(new PlayerCountEntry);
            // The room id becomes a number here, while RoomRecord keeps its id as text, so
            // comparing the two needs a conversion.
            c->roomId = ClampedAtoi(w.Take());
            c->playerCount = ClampedAtoi(w.Take());
            list.push_back(c.get());
            c.release();
        });
        return m.release();
    }
    return nullptr; // no message class: KeepAlive, ValidateSuccess, PingData, unknown
}

} // namespace

// Matches whole names, case included. Names without a message class, such as KeepAlive and
// PingData, are not listed either, so Parse reports them as refused when they come on the room
// connection.
bool CLobbyProtocol::RoomCarries(const std::string& name) {
    static const char* const kRoomNames[] = {
        "EnterDeskAK", "PlayerChangeDesk", "PlayerState",       "GameStart",   "GameOver",
        "Chat",        "RoomPlayerList",   "RefreshPlayerInfo", "PlayerLeave", "ValidateFailed"};
    for (const char* carried : kRoomNames)
        if (name == carried) return true;
    return false;
}

// Null can mean a refused name, a name without a message class, a game list over its budget, or a
// failure while reading. Only the first sets *refused, and refusedName is written in that case
// alone.
CMessage* CLobbyProtocol::Parse(const char* text, int length, ReceivedForm form, ReceivedOn on,
                                bool* refused, std::string* refusedName) {
    // Cleared before the text is loaded, so the flag is valid even when SetXmlData throws.
    if (refused) *refused = false;
    XMLTextReader reader;
    reader.SetXmlData(text, length); // a rejected text leaves before the lock
    Walk w(reader);
    w.Next(); // GameMessage
    w.Next(); // Message
    const std::string name = w.Take();
    // Tested before the store is even fetched, so a refused text such as "playerinfo" or
    // "GameList" cannot change the money or the lists.
    if (on == ReceivedOn::Room && !RoomCarries(name)) {
        if (refused) *refused = true;
        if (refusedName) *refusedName = name;
        return nullptr;
    }

    CLobbyData* store = CLobbyData::Instance();
    // Held until the function returns, so the store changes made by one message appear together to
    // other threads that take the lock. It is declared outside the try block and therefore still
    // covers the cleanup of a failed parse.
    CAutoLock<LobbyStoreLock> guard(&store->m_lock);
    try {
        // A negative length becomes 0. Cast directly, -1 would turn into the largest size_t and
        // make the list budget meaningless.
        return ParseBody(name, w, store, form, length > 0 ? static_cast<size_t>(length) : 0);
    } catch (...) {
        return nullptr; // what was under construction is freed on the way out
    }
}
