// TableStatusRecord: the 272-byte block the table sends to the lobby window
// with WM_COPYDATA (dwData: the status kind). Little-endian, no padding:
// player name (zero-terminated, zero-filled, 256 bytes), money, second amount.
#pragma once

#include <cstddef>

struct TableStatusRecord {
    char name[256];
    double money;
    double second;
};

static_assert(sizeof(TableStatusRecord) == 272, "the lobby reads 272 bytes");
static_assert(offsetof(TableStatusRecord, money) == 256, "money at 256");
static_assert(offsetof(TableStatusRecord, second) == 264, "second amount at 264");

// Status kinds of the record.
enum TableStatusKind {
    kStatusLaidOut = 0,    // laid out and not at a result
    kStatusNotLaidOut = 1, // the images have not arrived yet
    kStatusGameOver = 2,   // table state 15; wins over kind 1
};
