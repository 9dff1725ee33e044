// The card-game client's command line: a blank, then eleven fields joined by
// single blanks. The client splits it at blanks and drops empty pieces, so
// a field that is empty or holds a blank, another white-space character or a
// quote would move the later fields: such a line is not made.
#pragma once

#include <string>
#include <vector>

struct RoomRecord;

// The line, or false (line emptied) when there are not eleven fields or a
// field is not one word.
bool BuildGameCommandLine(const std::vector<std::string>& fields, std::string& line);

// The fields of the seat path: the room's first host and port, the player's
// user name, the room id text and validation text of the room page, the
// room's VIP flag, its second host and port, match flag "0", the desk number
// and seat.
std::vector<std::string> SeatPathFields(const RoomRecord& room, const std::string& userName,
                                        const std::string& roomId, const std::string& validation,
                                        int desk, int seat);
