// CLobbyProtocol: builds the lobby's request texts and turns received texts
// into message objects (LobbyMessages.h). It holds no state; the store keeps
// one instance and every thread may use it.
//
// Request texts are built with XMLTextWriter: the caller's values go in as
// they are, and the writer's escaping keeps any typed text (names, chat)
// inside its attribute. A builder's buffer belongs to the caller, who sends
// *length characters and frees it with delete[]; null with length 0 when the
// text would exceed the writer's 9,999 characters (then nothing is sent).
//
// Received texts are read by position: the message name is the first
// attribute of the second element, every value the attribute at its position
// in its element; attribute names are never examined.
#pragma once

#include "Base64.h"

#include <string>

class CMessage;

// The form a received text came in: sent as text, or translated from a
// compact packet (which carries fewer room values than the text form).
enum class ReceivedForm { Text, Packet };
// The connection a text came on: the lobby connection, or a room page's
// connection to its room's game server.
enum class ReceivedOn { Lobby, Room };

class CLobbyProtocol {
public:
    unsigned char* BuildLogin(const std::string& id, const std::string& version,
                              const std::string& gamename, unsigned* length);
    unsigned char* BuildPlayerValidate(const std::string& id, const std::string& ticket,
                                       unsigned* length);
    unsigned char* BuildRequestRoomList(const std::string& name, unsigned* length);
    unsigned char* BuildRequestEnterRoom(const std::string& id, const std::string& roomid,
                                         unsigned* length);
    unsigned char* BuildRequestEnterDesk(const std::string& roomid, const std::string& deskid,
                                         const std::string& seat, unsigned* length);
    // color: three decimal numbers 0-255 (red, green, blue) separated by commas.
    unsigned char* BuildChat(const std::string& color, const std::string& playername,
                             const std::string& messageplace, const std::string& sendto,
                             const std::string& chatcontent, unsigned* length);

    // The message of a received text, owned by the caller, or null for a name
    // without a message class ("playerinfo" updates the store's money and
    // gives null too). Runs under the store lock, which it takes itself
    // (recursively). A text the XML reader rejects throws XMLReadError before
    // the lock is taken, and nothing in the store changes.
    //
    // A room of a "GameList" or "AddRoom" translated from a packet
    // (ReceivedForm::Packet) has no closed text, game id or group key. It
    // is marked as read from a packet, takes the group key
    // CLobbyData::PacketRoomGroup gives, and in a "GameList" the id of the game it is listed under;
    // an "AddRoom" room keeps an empty game id, which the lobby windows fill when they add the
    // room. Rooms of a text keep every position as sent.
    //
    // on: the connection the text came on. The room connection speaks for
    // its room alone: a text whose name it does not carry (RoomCarries) is
    // not parsed further, so that nothing of it reaches the store: null,
    // with *refused set to true and *refusedName to the name.
    CMessage* Parse(const char* text, int length, ReceivedForm form = ReceivedForm::Text,
                    ReceivedOn on = ReceivedOn::Lobby, bool* refused = nullptr,
                    std::string* refusedName = nullptr);

    // The messages a room's game server sends on the room connection: the
    // seat answer, the desks' changes, the room chat, the room's player
    // list, and "ValidateFailed" for a ticket it refuses.
    static bool RoomCarries(const std::string& name);
};
