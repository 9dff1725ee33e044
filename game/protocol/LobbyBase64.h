// TEMPORARY (not to be committed): stands in until the lobby's decoder lands.
#pragma once
#include <string>
inline std::string Base64Decode(const char* text, int length) {
    static const std::string a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out; int buf = 0, bits = 0;
    for (int i = 0; i < length; ++i) { size_t p = a.find(text[i]); if (p == std::string::npos) continue;
        buf = ((buf << 6) & 0xFFFFFF) | int(p); bits += 6; if (bits >= 8) { bits -= 8; out += char((buf >> bits) & 255); } }
    return out;
}
