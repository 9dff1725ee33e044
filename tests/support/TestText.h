// Text helpers of the tests: bytes shown as hexadecimal.
#pragma once

#include <string>

namespace testtext {

// The bytes as lower-case hexadecimal, two digits each, with sep between
// them ("" by default).
inline std::string Hex(const std::string& bytes, const char* sep = "") {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += sep;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

} // namespace testtext
