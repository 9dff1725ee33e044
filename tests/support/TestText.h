// Text helpers of the tests: bytes shown as hexadecimal, lines of a
// scripted peer taken apart.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testtext {

// Field texts that hold markup or references of their own; a received field
// must reach the program as it was sent, whatever the form.
inline const std::vector<std::string>& MarkupFieldTexts() {
    static const std::vector<std::string> texts = {
        "a&b",        "&",          "&amp;",       "&lt;",        "&#60;",  "&gt;&quot;",
        "x&amp;lt;y", "\"quoted\"", "<b>bold</b>", "a<b&c>\"d\"", "&&amp;", "&quot",
    };
    return texts;
}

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

// The pieces of text between separators.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The value of "key=" in a peer's line, up to the next blank ("" when absent).
inline std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(key + "=");
    if (at == std::string::npos) return std::string();
    const size_t from = at + key.size() + 1;
    return line.substr(from, line.find(' ', from) - from);
}

} // namespace testtext
