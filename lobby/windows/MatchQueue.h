// CMatchQueue: the walk over a list of rooms that the lobby asks the server
// for one after the other until one lets the player in. Idle (matching 0)
// or walking (matching 1, position = index of the room asked last).
//
// Threads: the user-interface thread only.
#pragma once

#include <string>
#include <vector>

class CMatchQueue {
public:
    // What a refusal during the walk leads to.
    enum Refusal {
        kAskNext,     // ask for the room at the new position
        kStopMoney,   // the reason speaks of money: the walk ends at once
        kStopNoneLeft // every room refused: the walk ends
    };

    // Empties the list and reads the ids of text, each piece between commas
    // as atol reads it (an empty piece gives 0), then sorts them ascending.
    // The number of ids now in the list, at least 1.
    int Parse(const std::string& text);
    // Starts walking at the first (lowest) id and returns it.
    int Start();
    // A refusal with this reason: the next room's id goes to nextId for
    // kAskNext; the walk has ended for the other answers.
    Refusal Refused(const std::string& reason, int& nextId);
    // Back to idle: flag 0, position -1, list empty.
    void End();
    void ClearList() { m_rooms.clear(); }

    int m_matching = 0;
    int m_position = 0;
    std::vector<int> m_rooms;
};
