/*
 * Turns received text and wide sums into ints that stay in range, and reads two kinds of flag
 * text; nothing is kept between calls.
 */
#include "ReceivedValue.h"

#include <climits>

int ClampedAtoi(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // INT_MAX + 1 is let through because its negative is INT_MIN. Stopping just beyond it
        // keeps a long run of digits from overflowing value.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    return ClampToInt(negative ? -value : value);
}

int ClampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int FlagUnlessFalse(const std::string& text) {
    static const char kFalse[] = "false";
    // With the lengths equal, the loop stays inside kFalse; "false " with a blank gives 1.
    if (text.size() != sizeof(kFalse) - 1) return 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kFalse[i]) return 1;
    }
    return 0;
}

int EqualsTrue(const std::string& text) {
    return text == "True" ? 1 : 0;
}
