// How the lobby's sortable list orders two cells of a column: two numbers
// (an optional sign, digits, optional decimals; an empty cell counts as 0)
// by value, anything else as text with the comparison given. Values are
// compared digit by digit, so any length of number orders exactly.
#pragma once

namespace sortcells {

using TextCompare = int (*)(const char* a, const char* b);

// Whether text reads as a number here (empty included).
bool IsNumber(const char* text);
// -1, 0 or 1: first before, equal to or after second.
int Compare(const char* first, const char* second, TextCompare textCompare);

} // namespace sortcells
