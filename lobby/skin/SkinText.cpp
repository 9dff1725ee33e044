/*
 * Turns skin text into integers. ReadNumbers cuts the text into tokens for TokenValue,
 * ColourFromText packs three such numbers, and IntFromText first checks that a number is there.
 */
#include "SkinText.h"

#include <cstddef>
#include <string>

namespace skintext {

namespace {

bool EndsToken(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

int TokenValue(const std::string& token) {
    size_t first = 0, last = token.size();
    while (first < last && (EndsToken(token[first]) || token[first] == '\r'))
        ++first;
    while (last > first && (EndsToken(token[last - 1]) || token[last - 1] == '\r'))
        --last;
    size_t i = first;
    bool negative = false;
    if (i < last && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    long long value = 0;
    for (; i < last && token[i] >= '0' && token[i] <= '9'; ++i) {
        // Adding digits stops once the limit is reached, so long input cannot overflow; the result
        // is then held within plus or minus 2147483647.
        if (value < 0x7FFFFFFF) value = value * 10 + (token[i] - '0');
    }
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    return static_cast<int>(negative ? -value : value);
}

} // namespace

int ReadNumbers(const char* text, int* values, int maxValues) {
    for (int i = 0; i < maxValues; ++i)
        values[i] = 0;
    if (!text || !*text) return 0;
    int count = 0;
    std::string token;
    for (const char* p = text;; ++p) {
        // The terminator closes a token too, so "1 2 " counts as three, the last one empty. Tokens
        // beyond maxValues are counted but not stored.
        if (*p == '\0' || EndsToken(*p)) {
            if (count < maxValues) values[count] = TokenValue(token);
            ++count;
            token.clear();
            if (*p == '\0') break;
            continue;
        }
        token += *p;
        // The second byte is taken along unless it is the terminator, which the loop needs to stop
        // on.
        if (static_cast<unsigned char>(*p) > 0x80 && p[1] != '\0') token += *++p;
    }
    return count;
}

int IntFromText(const char* text, int defaultValue) {
    if (!text) return defaultValue;
    while (EndsToken(*text) || *text == '\r')
        ++text;
    const char* digits = text + (*text == '-' || *text == '+' ? 1 : 0);
    if (*digits < '0' || *digits > '9') return defaultValue;
    // TokenValue stops at the first non-digit, so "12 34" gives 12.
    return TokenValue(text);
}

uint32_t ColourFromText(const char* text, uint32_t defaultColour) {
    if (!text || !*text) return defaultColour;
    int rgb[3];
    ReadNumbers(text, rgb, 3);
    // Only the low byte is kept, so 300 becomes 44.
    return (static_cast<uint32_t>(rgb[0]) & 0xFF) | ((static_cast<uint32_t>(rgb[1]) & 0xFF) << 8) |
           ((static_cast<uint32_t>(rgb[2]) & 0xFF) << 16);
}

} // namespace skintext
