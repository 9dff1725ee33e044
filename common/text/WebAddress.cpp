#include "WebAddress.h"

#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the text is lowered, so prefix must be lower case.
        if (std::tolower(c) != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}
