/*
 * Turns the program's command line into fields of the game context. StringSplitter cuts the text
 * at blanks, and the token count is checked before the first field is written, so a refused line
 * changes nothing.
 */
#include "CommandLine.h"

#include "GameContext.h"
#include "StringSplitter.h"

#include <cstdlib>

bool ReadCommandLine(const char* text, CGameContext& context) {
    StringSplitter splitter;
    splitter.SetText(text ? text : "");
    splitter.SetSeparator(" ");
    splitter.SetSkipEmpty(true);
    CStringArray tokens;
    splitter.Split(tokens);
    if (tokens.GetSize() != 11) return false;
    auto token = [&tokens](int i) { return std::string(tokens.GetAt(i).GetString()); };
    context.m_host = token(0);
    context.m_playerId = token(1);
    context.m_port = std::atoi(token(2).c_str());
    context.m_roomId = token(3);
    context.m_validation = token(4);
    context.m_vip = 0;
    if (token(5) != "0") context.m_vip = 1;
    context.m_alternateHost = token(6);
    context.m_alternatePort = std::atoi(token(7).c_str());
    // Written only for "0"; with another token the context keeps the value it already had, unlike
    // the VIP flag, which is reset first.
    if (token(8) == "0") context.m_match = 0;
    context.m_desk = token(9);
    context.m_seat = token(10);
    context.m_displayName = context.m_playerId;
    return true;
}
