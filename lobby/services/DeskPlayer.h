// DeskPlayer: one player on a desk of a room's desk model (CRoomDeskInfo).
#pragma once

#include <string>

struct DeskPlayer {
    std::string m_playerId; // "PlayerId"
    std::string m_nickname; // "NiChen", shown under the player
    std::string m_seatNo;   // decimal: "0" left of the desk, "1" above, "2" right
    int m_ready = 0;        // 1 when ready
    int m_sex = 0;          // 1 selects the second person image
};
