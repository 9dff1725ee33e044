/*
 * Puts a fixed four-byte length ahead of the name, so the name "ab" becomes 02 00 00 00 61 62.
 */
#include "UpdateSignedName.h"

#include <cstdint>

std::string UpdateSignedNamePrefix(const std::string& name) {
    if (name.size() >= 0xFFFF) return std::string();
    const uint32_t length = static_cast<uint32_t>(name.size());
    std::string prefix(4, '\0');
    for (int i = 0; i < 4; ++i)
        prefix[i] = static_cast<char>(length >> (8 * i) & 0xFF);
    return prefix + name;
}
