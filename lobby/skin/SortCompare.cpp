/*
 * Orders two cells by splitting each into sign, whole digits and fraction digits, and comparing
 * those strings, so nothing is converted or rounded. If either cell fails to parse, both are
 * compared as text.
 */
#include "SortCompare.h"

#include <cstddef>
#include <string>

namespace sortcells {

namespace {

struct Number {
    bool negative = false;
    std::string whole;    // no leading zeros
    std::string fraction; // no trailing zeros
};

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Brings equal values to one form: "007.50" becomes whole "7" and fraction "5".
bool Parse(const char* text, Number& number) {
    const char* p = text ? text : "";
    if (!*p) return true; // an empty cell is 0
    if (*p == '-' || *p == '+') number.negative = *p++ == '-';
    bool digits = false;
    while (Digit(*p)) {
        if (!(number.whole.empty() && *p == '0')) number.whole += *p;
        digits = true;
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (Digit(*p)) {
            number.fraction += *p++;
            digits = true;
        }
        while (!number.fraction.empty() && number.fraction.back() == '0')
            number.fraction.pop_back();
    }
    // Leftover characters or a lack of digits make it text: "1a", "-" and "." fail, while "5." and
    // ".5" pass.
    if (*p || !digits) return false;
    if (number.whole.empty() && number.fraction.empty()) number.negative = false; // -0 is 0
    return true;
}

int CompareMagnitude(const Number& a, const Number& b) {
    // Without leading zeros, the longer whole part is the larger number.
    if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
    if (int c = a.whole.compare(b.whole)) return c < 0 ? -1 : 1;
    // Fractions compare from the left, so "25" comes before "3", as 0.25 is less than 0.3.
    if (int c = a.fraction.compare(b.fraction)) return c < 0 ? -1 : 1;
    return 0;
}

int CompareNumbers(const Number& a, const Number& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int magnitude = CompareMagnitude(a, b);
    // Among negatives the larger magnitude comes first: -5 before -3.
    return a.negative ? -magnitude : magnitude;
}

} // namespace

bool IsNumber(const char* text) {
    Number ignored;
    return Parse(text, ignored);
}

int Compare(const char* first, const char* second, TextCompare textCompare) {
    Number a, b;
    if (Parse(first, a) && Parse(second, b)) return CompareNumbers(a, b);
    const int c = textCompare(first ? first : "", second ? second : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace sortcells
