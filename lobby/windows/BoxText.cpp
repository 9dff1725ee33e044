/*
 * Prepares message text held as bytes, where a byte above 0x80 begins a two-byte character: it
 * wraps lines, cuts out a link and builds a growing row of dots. The functions are independent and
 * keep no state; the dot counter belongs to the caller.
 */
#include "BoxText.h"

namespace boxtext {

std::string WrapText(const std::string& text, int width) {
    std::string out;
    if (text.empty()) return out;
    const size_t end = text.size() - 1; // the caller's blank stays out
    int count = 0;
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c > 0x80) {
            out += text[i];
            if (i + 1 < text.size()) out += text[++i];
            count += 2;
        } else if (c == '\n') {
            out += text[i];
            count = 0;
        } else {
            out += text[i];
            ++count;
        }
        // A pair can lift the count from 3 to 5, past a width of 4, so the test is not for
        // equality.
        if (count >= width) {
            out += "\r\n";
            count = 0;
        }
    }
    return out;
}

// "See $here,page$" gives "See ", "here" and "page". Text after the second '$' is dropped, and on
// failure the outputs stay untouched.
bool SplitLink(const std::string& text, std::string& message, std::string& linkText,
               std::string& address) {
    const size_t first = text.find('$');
    if (first == std::string::npos) return false;
    const size_t second = text.find('$', first + 1);
    if (second == std::string::npos) return false;
    const size_t comma = text.find(',', first + 1);
    if (comma == std::string::npos || comma > second) return false;
    message = text.substr(0, first);
    linkText = text.substr(first + 1, comma - first - 1);
    address = text.substr(comma + 1, second - comma - 1);
    return true;
}

bool IsAsciiText(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > 128) return false;
    return true;
}

std::string NextDots(int& counter) {
    ++counter;
    const std::string dots(static_cast<size_t>(counter), '.');
    // After six dots the next call starts again at one.
    if (counter >= 6) counter = 0;
    return dots;
}

} // namespace boxtext
