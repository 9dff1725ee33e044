/*
 * Puts the fields of the seat-path command line in their fixed order and leaves joining them, and
 * refusing an unsuitable one, to GameLaunch::JoinFields.
 */
#include "SeatPathLine.h"

#include "GameLaunch.h"
#include "LobbyMessages.h"

bool SeatPathLine(const RoomRecord& room, const std::string& userName, const std::string& roomId,
                  const std::string& validation, int desk, int seat, std::string& line) {
    // The position alone tells the fields apart, so reordering changes what the client receives.
    // With VIP flag 1, desk 12 and seat 2, the sixth field is "1" and the last three are "0",
    // "12", "2".
    const std::string fields[GameLaunch::kFieldCount] = {room.host,
                                                         userName,
                                                         room.port,
                                                         roomId,
                                                         validation,
                                                         std::to_string(room.vip),
                                                         room.alternateHost,
                                                         room.alternatePort,
                                                         "0",
                                                         std::to_string(desk),
                                                         std::to_string(seat)};
    return GameLaunch::JoinFields(fields, line);
}
