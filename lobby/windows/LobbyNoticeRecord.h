// LobbyNoticeRecord: the block the lobby sends to the card-game table window
// with WM_COPYDATA (dwData 0, 1032 bytes): a zero-padded text, the targets
// ("0" every client, else ids joined by ","), the kind and a parameter.
#pragma once

#include <cstdint>
#include <string>

struct LobbyNoticeRecord {
    char text[512];
    char targets[512];
    int32_t kind;
    int32_t parameter;
};
static_assert(sizeof(LobbyNoticeRecord) == 1032, "the record's wire size");

// Zeroes the record and copies both texts in; a text longer than 511 bytes
// is cut before the byte or double-byte character that would not fit.
void FillNoticeRecord(LobbyNoticeRecord& record, const std::string& text,
                      const std::string& targets, int kind, int parameter);
