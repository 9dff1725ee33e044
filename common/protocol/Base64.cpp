/*
 * Decodes Base64 in one pass: six bits per character are shifted into a group, and the fourth
 * character empties it as three bytes. Whatever is left at the end gives its whole bytes, and
 * spare bits are dropped.
 */
#include "Base64.h"

#include <cstdint>

std::string Base64Decode(const char* text, int length) {
    std::string out;
    if (!text || length <= 0) return out;
    out.reserve(static_cast<size_t>(length) / 4 * 3 + 3);
    uint32_t group = 0;
    int have = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') continue;
        if (c == '=') break;
        uint32_t v = 0;
        if (c >= 'A' && c <= 'Z')
            v = static_cast<uint32_t>(c - 'A');
        else if (c >= 'a' && c <= 'z')
            v = static_cast<uint32_t>(c - 'a' + 26);
        else if (c >= '0' && c <= '9')
            v = static_cast<uint32_t>(c - '0' + 52);
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        group = (group << 6) | v;
        if (++have == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            have = 0;
        }
    }
    // A short last group: two characters give one byte, three give two.
    if (have == 2) {
        // Two characters hold 12 bits, of which the low four are dropped: "TQ" is 19 and 16, the
        // group is 1232, and 1232 >> 4 is 77, 'M'.
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (have == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}
