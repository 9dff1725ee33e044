/*
 * Converts numbers to and from text, decodes and encodes UTF-8 and cleans log paths, without
 * calling the Windows API. DecodeUtf8 judges one sequence at a time and reports how far to move
 * on, at least one byte, so Utf8ToWide advances even through malformed input.
 */
#include "Text.h"

#include <cstdio>
#include <sstream>

std::string IntToString(int value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

int StringToInt(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    // A failed extraction (no digits, or out of range) leaves the stream
    // failed; the value it stores then is not ours to return.
    if (!(in >> value)) return 0;
    return value;
}

std::string FormatInt(int value) {
    // The longest result, "-2147483648", takes 11 characters and the NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string FormatUnsigned(unsigned int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", value);
    return buffer;
}

namespace {

bool IsContinuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

Utf8Step Skip(int bytes) {
    return Utf8Step{false, 0, bytes};
}

} // namespace

Utf8Step DecodeUtf8(const char* text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = s[0];
    if (lead < 0x80) return Utf8Step{true, lead, 1};
    if (lead < 0xC0) return Skip(1);
    if (lead < 0xE0) {
        if (!IsContinuation(s[1])) return Skip(1);
        // Leads 0xC0 and 0xC1 could only encode values below 0x80, which have a one-byte form.
        if (lead < 0xC2) return Skip(2); // overlong
        // The bytes C3 A9 give (3 << 6) + 0x29 = 0xE9.
        return Utf8Step{true, static_cast<unsigned short>(((lead & 0x1F) << 6) + (s[1] & 0x3F)), 2};
    }
    if (lead < 0xF0) {
        if (!IsContinuation(s[1])) return Skip(1);
        if (!IsContinuation(s[2])) return Skip(2);
        // ED followed by A0 or more would give a surrogate (0xD800 to 0xDFFF); E0 followed by less
        // than A0 would give a value below 0x800, which fits two bytes.
        if ((lead == 0xED && s[1] >= 0xA0) || (lead == 0xE0 && s[1] < 0xA0)) return Skip(3);
        return Utf8Step{true,
                        static_cast<unsigned short>(((lead & 0xF) << 12) + ((s[1] & 0x3F) << 6) +
                                                    (s[2] & 0x3F)),
                        3};
    }
    if (lead < 0xFE) {
        // Beyond the 16-bit range: the lead and the bytes with the top bit
        // set after it, as many as the lead announces at most.
        const int most = lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
        int n = 1;
        // The terminating NUL has its top bit clear, so a cut-off sequence stops the count before
        // the end of the text is passed.
        while (n < most && (s[n] & 0x80))
            ++n;
        return Skip(n);
    }
    return Skip(1);
}

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring out;
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Bounded by the size, not by a NUL, so an embedded NUL is carried over as a unit of 0.
    while (p < end) {
        const Utf8Step step = DecodeUtf8(p);
        out.push_back(step.valid ? static_cast<wchar_t>(step.unit) : L'_');
        p += step.bytes;
    }
    return out;
}

std::string WideToUtf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        const unsigned u = static_cast<unsigned short>(c);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 + (u >> 6)));
            out.push_back(static_cast<char>(0x80 + (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 + ((u >> 12) & 0xF)));
            out.push_back(static_cast<char>(0x80 + ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 + (u & 0x3F)));
        }
    }
    return out;
}

std::string SanitizeLogPath(std::string path) {
    for (char& c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 0x01 && u <= 0x1F) || std::string("<>/|?*\"").find(c) != std::string::npos)
            c = '_';
    }
    for (size_t i = 0; i < path.size(); ++i) {
        // Index 1 is the drive colon's place: "C:\a:b" becomes "C:\a_b".
        if (path[i] == ':' && i != 1) path[i] = '_';
    }
    // Erasing two characters leaves the closing backslash, and the search resumes at the same
    // place, so "a\.\.\b" shrinks to "a\b".
    for (size_t at = path.find("\\.\\"); at != std::string::npos; at = path.find("\\.\\", at))
        path.erase(at, 2);
    // From index 1: a network path keeps its two leading backslashes.
    for (size_t at = path.find("\\\\", 1); at != std::string::npos; at = path.find("\\\\", at))
        path.erase(at, 1);
    // Moving on by 2 leaves the closing backslash to open the next match: "\..\..\x" becomes
    // "\___\___\x".
    for (size_t at = path.find("\\..\\"); at != std::string::npos; at = path.find("\\..\\", at + 2))
        path.replace(at + 1, 3, "___");
    return path;
}
