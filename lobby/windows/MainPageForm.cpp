/*
 * Builds the form body for the main page by percent-encoding user and digest separately, so that
 * an "&" or "=" inside a value cannot split the fields.
 */
#include "MainPageForm.h"

namespace webpage {

const char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";

std::string PercentEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned keeps a byte from 0x80 up positive for the shift: 0xE9 gives kHex[14] and kHex[9],
    // so "%E9".
    for (unsigned char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string MainPageForm(const std::string& user, const std::string& digest) {
    return "membername=" + PercentEncode(user) + "&memberpassword=" + PercentEncode(digest);
}

} // namespace webpage
