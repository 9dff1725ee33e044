/*
 * Supplies the two parts of a game start, the command line of the match path and the program to
 * run. MatchLine puts its values in the client's order and leaves checking and joining to
 * JoinFields, which tests each field with IsWord. ChooseProgram works independently of them.
 */
#include "GameLaunch.h"

#include "LobbyMessages.h"

bool GameLaunch::IsWord(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '"' || c == '\'' || c == 0x7F) return false;
    return true;
}

bool GameLaunch::JoinFields(const std::string (&fields)[kFieldCount], std::string& line) {
    // Built in a local, so a bad field halfway through leaves the caller's line as it was.
    std::string joined;
    for (const std::string& field : fields) {
        if (!IsWord(field)) return false;
        joined += ' ';
        joined += field;
    }
    line = joined;
    return true;
}

bool GameLaunch::MatchLine(const RoomEntry& room, const std::string& userName,
                           const std::string& roomIdText, const std::string& ticket,
                           std::string& line) {
    // The last three fields are constants: match flag "1", then desk and seat "0", as no seat has
    // been picked on this path.
    const std::string fields[kFieldCount] = {room.host,
                                             userName,
                                             room.port,
                                             roomIdText,
                                             ticket,
                                             std::to_string(room.vip),
                                             room.alternateHost,
                                             room.alternatePort,
                                             "1",
                                             "0",
                                             "0"};
    return JoinFields(fields, line);
}

std::string GameLaunch::ChooseProgram(const std::string& gameName, const std::string& roomIdText) {
    // The game name is tested first and wins over the room id. The comparison is by bytes, so the
    // name must arrive in the encoding this literal is compiled in.
    if (gameName == "扎金花") return "vno\\marn.exe";
    if (roomIdText == "100") return "Ravlo\\Ravlo.exe";
    if (roomIdText == "200") return "Pellis\\Pellis.exe";
    if (roomIdText == "300") return "Corvo\\Corvo.exe";
    // Room ids match as exact text: "100" has its own program, while "0100" ends up here.
    return "qtz.exe";
}
