// GameLaunch: what the lobby starts for a room and with which command line.
// The card-game client splits its command line at blanks and drops empty
// pieces, so every field must be one non-empty word: a line with an empty
// field or one holding white space or a quote is refused, never started.
//
// Threads: any; no state.
#pragma once

#include <string>

struct RoomEntry;

class GameLaunch {
public:
    static const int kFieldCount = 11;

    // True when text is non-empty and holds no white space, quote or control.
    static bool IsWord(const std::string& text);
    // One blank, then the eleven fields joined by single blanks. False (and
    // line untouched) unless every field is a word.
    static bool JoinFields(const std::string (&fields)[kFieldCount], std::string& line);
    // The match path's line for a room that is not a VIP room: host, user,
    // port, room id, ticket, VIP flag, alternative host and port, match "1",
    // desk "0", seat "0".
    static bool MatchLine(const RoomEntry& room, const std::string& userName,
                          const std::string& roomIdText, const std::string& ticket,
                          std::string& line);
    // The program for a room of the game named gameName and the room id text
    // of the server's answer, relative to the lobby's folder.
    static std::string ChooseProgram(const std::string& gameName, const std::string& roomIdText);
};
