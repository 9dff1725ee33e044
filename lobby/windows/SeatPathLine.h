// The card-game client's command line on the seat path: the room's first
// host and port, the player's user name, the room page's room id and
// validation text, the room's VIP flag, its second host and port, match flag
// "0", the desk number and the seat.
#pragma once

#include <string>

struct RoomRecord;

// False (line untouched) when a field is not one word (GameLaunch).
bool SeatPathLine(const RoomRecord& room, const std::string& userName, const std::string& roomId,
                  const std::string& validation, int desk, int seat, std::string& line);
