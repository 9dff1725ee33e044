/*
 * Joins six hexadecimal fields with hyphens, so the bytes 0, 26, 255, 1, 2, 3 give
 * "0-1a-ff-1-2-3".
 */
#include "MachineId.h"

#include <cstdio>

std::string FormatMachineId(bool ok, const unsigned char node[6]) {
    std::string out;
    for (int i = 0; i < 6; ++i) {
        if (i) out += '-';
        if (ok) {
            char field[4];
            std::snprintf(field, sizeof field, "%x", static_cast<unsigned>(node[i]));
            out += field;
        }
    }
    return out;
}
