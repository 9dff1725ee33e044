// RoomLists: what the lobby windows read out of the store's game and room
// lists: the rooms of a match, the room a match start is for, the online
// total, and the captions of room groups. Callers hold the store lock.
//
// Threads: the user-interface thread, under the store lock.
#pragma once

#include <cstdint>
#include <string>

class CLobbyData;
struct RoomEntry;

// "R G B": up to three numbers separated by single blanks (a second blank in
// a row starts a new, empty number), each read as atoi does, low byte only;
// red | green << 8 | blue << 16.
uint32_t ParseRgbTriple(const char* text);

class RoomLists {
public:
    // The ids of every room whose match id reads as a number of 0 or more
    // equal to matchId, in the store's order, joined by ","; how many.
    static int FindMatchRooms(CLobbyData& store, int matchId, std::string& out);
    // The room a match start is for: the room currentRoomId when not 0;
    // otherwise the first VIP room of the first "QTZ" game that has one.
    static RoomEntry* ChooseStartRoom(CLobbyData& store, int currentRoomId);
    // The sum of the player counts of all rooms, held within the int range.
    static int OnlineTotal(CLobbyData& store);
    // "%s(%d人)", or "%s(%d人,比赛中)" for a match group.
    static std::string GroupCaption(const std::string& text, int count, bool match);
    // A room whose match id reads 1 or more.
    static bool IsMatchRoom(const std::string& matchId);
};
