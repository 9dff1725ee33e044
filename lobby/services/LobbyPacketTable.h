// The lobby's packet rows: which messages have a packet form and which values
// each carries, in order. Ids come from "Msg.ini"; these rows name no ids.
#pragma once

#include <string>

// A request the lobby can send as a packet: field i is the value of
// attribute i of the request's body element (the third element of the text).
struct LobbyRequestRow {
    const char* name;
    int fieldCount;
};

enum class LobbyReplyShape {
    Fixed,    // one body element (or none) whose attributes are the fields
    List,     // a count, then one item element per group of fields
    GameList, // games, each with its own count and rooms
    DeskList, // AutoArrange, desks, each with its own count and players
};

// A reply the lobby can receive as a packet.
struct LobbyReplyRow {
    const char* name;
    const char* game; // the `game` value of the GameMessage element
    LobbyReplyShape shape;
    const char* wrapper; // List: element inside Message around the items, or null
    const char* element; // Fixed: body element (null: no body); List: item element
    const char* const* attributes;
    int attributeCount;
    unsigned fieldLimit; // most bytes a field of the row may hold
};

// DeskList and GameList: element and attribute names of their nested forms.
struct LobbyNestedNames {
    const char* outer;          // "Room" / (none)
    const char* outerAttribute; // "AutoArrange" / (none)
    const char* item;           // "desk" / "game"
    const char* const* itemAttributes;
    int itemAttributeCount;
    const char* child; // "player" / "room"
    const char* const* childAttributes;
    int childAttributeCount;
};

const LobbyRequestRow* FindLobbyRequestRow(const std::string& name);
const LobbyReplyRow* FindLobbyReplyRow(const std::string& name);
extern const LobbyNestedNames kLobbyDeskListNames;
extern const LobbyNestedNames kLobbyGameListNames;

// Limits of the DeskList packet: its text fields, and the desk count's text.
const unsigned kDeskFieldLimit = 255;
const unsigned kDeskCountLimit = 63;
// What the desk view can show of a DeskList: desks numbered 1 to 100, seats
// 0 to 2 at a desk. The fields of other desks and players are read and
// dropped.
const int kRoomDeskLimit = 100;
const int kDeskSeatLimit = 3;
