// The card-game client's status record (WM_COPYDATA, 272 bytes: a 256-byte
// player name, the money and a second amount as doubles), read safely and
// applied to the lobby's account texts.
#pragma once

#include <cstddef>
#include <string>

struct StatusRecord {
    std::string name;
    double money = 0;
    double second = 0;

    // Whether a window of this title may send status records: the
    // card-game table's ("Vesk斗地主") only.
    static bool FromTable(const std::string& senderTitle);

    // False unless size is 272 and the name ends within its 256 bytes.
    bool Read(const void* data, size_t size);

    // Kinds 0 and 2 for this user: a money above 0 becomes money's text
    // ("%.2f"); kind 2 also sets the second amount's text, whatever its
    // value. True when the account values should be repainted.
    bool ApplyTo(unsigned long kind, const std::string& userName, std::string& moneyText,
                 std::string& secondText) const;
};
