// The card-game client's command line: exactly eleven tokens separated by
// blanks (leading, trailing and repeated blanks are ignored): server host,
// player id, server port, room id, validation, VIP flag, alternate host,
// alternate port, match flag, desk, seat.
#pragma once

class CGameContext;

// Stores the tokens of text in context and sets the display name to the
// player id; false (context untouched) unless there are exactly eleven.
bool ReadCommandLine(const char* text, CGameContext& context);
