// Decimal conversions shared by the request builders, the parser and the
// table. They never fail: text without a leading number gives 0.
#pragma once

#include <cstdint>
#include <string>

// Decimal digits, "-" before negative numbers, no grouping, no leading zeros.
std::string IntToString(int value);

// Skips leading white space, reads an optional sign and the longest run of
// digits; characters after the number are ignored ("12abc" gives 12). No
// number, or one outside the 32-bit range, gives 0.
int StringToInt(const std::string& text);

// The same for a decimal floating-point number ("." as the point, exponent
// allowed); no number gives 0.0.
double StringToDouble(const std::string& text);

// As StringToInt: the result always lies in the 32-bit range.
long StringToLong(const std::string& text);

// Milliseconds of the multimedia timer (timeGetTime on Windows, a monotonic
// clock elsewhere); wraps like the timer does.
uint32_t GameTimeNow();

// The client version in the settings' "version" fragment: the second
// attribute of its first element; empty when there is none or the text is
// unreadable.
std::string VersionFromFragment(const std::string& fragment);
