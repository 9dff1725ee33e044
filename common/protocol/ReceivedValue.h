// Conversions of received values, the same on every path that reads a lobby
// message (XML text, packet fields, settings files).
#pragma once

#include <string>

// The leading decimal number of text, as the C runtime's atoi reads it:
// leading white space, an optional sign, then digits; 0 when there is no
// number. Values beyond the int range clamp to INT_MAX or INT_MIN (the
// Windows runtime's rule) instead of overflowing.
int ClampedAtoi(const char* text);
inline int ClampedAtoi(const std::string& text) {
    return ClampedAtoi(text.c_str());
}

// A sum of received values, taken in a wider type, back in the int range:
// beyond it, INT_MAX or INT_MIN.
int ClampToInt(long long value);

// 0 when text in lower case equals "false", 1 for anything else, "" included.
int FlagUnlessFalse(const std::string& text);

// 1 only for exactly "True" (case counts), else 0.
int EqualsTrue(const std::string& text);
