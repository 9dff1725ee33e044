/*
 * Turns the seat path's values into the client's command line: SeatPathFields fixes their order,
 * and BuildGameCommandLine checks and joins them.
 */
#include "GameCommandLine.h"

#include "LobbyMessages.h"

namespace {

const size_t kFieldCount = 11;

bool IsWord(const std::string& field) {
    if (field.empty()) return false;
    // The bytes are compared as unsigned, so double-byte text above 0x7F passes; as signed values
    // they would be negative and fail the test against the blank.
    for (unsigned char c : field)
        if (c <= ' ' || c == '"' || c == '\'' || c == 0x7F) return false;
    return true;
}

} // namespace

bool BuildGameCommandLine(const std::vector<std::string>& fields, std::string& line) {
    // Emptied before any check, so a caller never finds an old line after a refusal.
    line.clear();
    if (fields.size() != kFieldCount) return false;
    std::string out;
    for (const std::string& field : fields) {
        if (!IsWord(field)) return false;
        out += ' ';
        out += field;
    }
    line = out;
    return true;
}

std::vector<std::string> SeatPathFields(const RoomRecord& room, const std::string& userName,
                                        const std::string& roomId, const std::string& validation,
                                        int desk, int seat) {
    // The order is the client's. An empty second host or port is passed on as it is and makes
    // BuildGameCommandLine refuse the whole line.
    return {room.host,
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
}
