// The lobby's notice record (LobbyNoticeRecord), as the table takes it from
// a WM_COPYDATA block, and the requests the table makes of it for the group
// pane's movie. No Windows API: the window hands in the raw block.
//
// The block is 1032 bytes: text (512 bytes, zero-terminated, code page 936),
// targets (512 bytes, zero-terminated: "0" for every table, else room ids
// separated by ","), kind (int32 at 1024: 0 scrolling notice, 1 chat notice,
// 2 room name) and parameter (int32 at 1028: the scrolling repeats).
// Little-endian.
//
// Threads: any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LobbyNotice {
    static const size_t kRecordSize = 1032;
    static const size_t kTextSize = 512;

    std::string text;
    std::string targets;
    int32_t kind = 0;
    int32_t parameter = 0;
};

// Reads a block; false (and nothing read) unless it has exactly kRecordSize
// bytes and the record kind (dwData) 0. Each text is read up to its
// terminator and at most 511 bytes.
bool ReadLobbyNotice(uintptr_t recordKind, size_t size, const void* data, LobbyNotice* notice);

// Whether a notice with these targets is for the table of roomId: "0" is for
// every table; otherwise some piece between commas equals the room id.
bool NoticeIsForRoom(const std::string& targets, const std::string& roomId);

// Text with the characters that XML gives meaning to replaced by references.
std::string XmlEscape(const std::string& text);

// The movie's requests: scroll the notice text repeats times; show the
// player count with the text's place.
std::string TrundleTextRequest(const std::string& text, int repeats);
std::string SetTextRequest(int playerCount, int x, int y);
