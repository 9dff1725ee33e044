/*
 * Answers questions about the store's games and rooms by walking the game list and each game's
 * rooms in store order, and turns received text into colours, numbers and captions. The walks
 * change nothing in the store; a room pointer handed out still belongs to it, so it is to be used
 * while the caller's lock is held. The walks that gather ids or counts enter that lock again
 * themselves, nested in the caller's.
 */
#include "RoomLists.h"

#include "LobbyData.h"
#include "ReceivedValue.h"

#include <cctype>

uint32_t ParseRgbTriple(const char* text) {
    uint32_t colour = 0;
    if (!text) return colour;
    const std::string value(text);
    std::string::size_type start = 0;
    for (int part = 0; part < 3; ++part) {
        const std::string::size_type blank = value.find(' ', start);
        const std::string piece = value.substr(start, blank - start);
        // Each number fills the next byte up: "255 128 0" gives 0x0080FF, and numbers not given
        // leave their bytes 0.
        colour |= (static_cast<uint32_t>(ClampedAtoi(piece)) & 0xFF) << (8 * part);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return colour;
}

namespace {

// A decimal number of 0 or more, read as atol reads it; -1 otherwise.
int MatchNumber(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // Testing the sign in the text makes "-0" yield -1 as well, where its value alone would pass
    // as 0.
    if (i < text.size() && text[i] == '-') return -1;
    return ClampedAtoi(text);
}

} // namespace

int RoomLists::FindMatchRooms(CLobbyData& store, int matchId, std::string& out) {
    out.clear();
    int found = 0;
    CAutoLock<LobbyStoreLock> lock(&store.m_lock);
    try {
        for (GameEntry* game : store.m_gameList) {
            for (RoomEntry* room : game->rooms) {
                const int id = MatchNumber(room->style);
                // The test for a negative id keeps a matchId of -1 from picking up rooms whose
                // text was refused.
                if (id < 0 || id != matchId) continue;
                if (found) out += ",";
                out += room->id;
                ++found;
            }
        }
    } catch (...) {
    }
    return found;
}

RoomEntry* RoomLists::ChooseStartRoom(CLobbyData& store, int currentRoomId) {
    if (currentRoomId != 0) return store.FindRoomById(currentRoomId);
    for (GameEntry* game : store.m_gameList) {
        if (game->name != "QTZ") continue;
        for (RoomEntry* room : game->rooms)
            if (room->vip) return room;
    }
    return nullptr;
}

int RoomLists::OnlineTotal(CLobbyData& store) {
    CAutoLock<LobbyStoreLock> lock(&store.m_lock);
    long long total = 0; // server counts: their sum may pass the int range
    for (GameEntry* game : store.m_gameList)
        for (RoomEntry* room : game->rooms)
            total += room->playercount;
    return ClampToInt(total);
}

std::string RoomLists::GroupCaption(const std::string& text, int count, bool match) {
    return text + "(" + std::to_string(count) + (match ? "人,比赛中)" : "人)");
}

bool RoomLists::IsMatchRoom(const std::string& matchId) {
    return ClampedAtoi(matchId) >= 1;
}
