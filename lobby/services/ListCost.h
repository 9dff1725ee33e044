// What a received game list may cost the lobby. Every other peer input stays
// within a few times its size; a game list builds a record for each game and
// room it names, and a room of empty values takes 18 bytes of a packet and
// 7 of a text. A list is therefore taken only while its games and rooms,
// counted at kListedEntryCost bytes each (record, reader nodes and text
// together, with room to spare), cost at most twice its frame and 4 MiB
// more; a longer one is refused as a whole.
#pragma once

#include <cstddef>

const size_t kListedEntryCost = 1024;
const size_t kListAllowance = 4u * 1024 * 1024;

// True while entries games and rooms fit a list of frameBytes bytes.
// (Divided first: no size wraps, in 32 bits neither.)
inline bool ListWithinBudget(size_t entries, size_t frameBytes) {
    return entries <= kListAllowance / kListedEntryCost + frameBytes / (kListedEntryCost / 2);
}
