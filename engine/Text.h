// Text and number helpers shared by the network library and the lobby's
// services. Text inside these helpers is UTF-8 in std::string; the system's
// narrow calls get the ANSI code page (936 on our users' machines) and its file
// calls UTF-16.
#pragma once

#include <string>

// Decimal text of value, "-" before negative numbers, no grouping.
std::string IntToString(int value);
// Skips leading white space, reads an optional sign and decimal digits and
// ignores what follows ("12abc" gives 12). No number at the start, or one
// outside the int range, gives 0.
int StringToInt(const std::string& text);
// printf "%d" and "%u".
std::string FormatInt(int value);
std::string FormatUnsigned(unsigned int value);

// One step of UTF-8 decoding at text (NUL-terminated; the NUL is never taken
// as a continuation byte). valid: unit holds one UTF-16 unit and bytes the
// bytes it used. Not valid: bytes is how many bytes to skip. Characters beyond
// the 16-bit range, overlong forms and surrogates are not valid.
struct Utf8Step {
    bool valid;
    unsigned short unit;
    int bytes;
};
Utf8Step DecodeUtf8(const char* text);

// Each invalid sequence becomes "_". Every element of the result is one
// 16-bit unit, whatever the width of wchar_t.
std::wstring Utf8ToWide(const std::string& text);
// Each 16-bit unit on its own in one to three bytes (a surrogate half too).
std::string WideToUtf8(const std::wstring& text);

// A log file path made safe to open: control characters and < > / | ? * "
// become "_", so do colons except a drive letter's, "\.\" and doubled
// backslashes (after the first character) collapse to one backslash, and
// "\..\" cannot climb out of the folder.
std::string SanitizeLogPath(std::string path);

#ifdef _WIN32
// Conversions through the ANSI code page; a failure gives an empty result.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);

// The running program's folder in UTF-8 with its trailing backslash, computed
// once per process.
std::string GetModuleFolder();
// The system's text for an error code, in UTF-8, without line breaks; empty
// when the system has none.
std::string SystemErrorText(unsigned long code);
// Size of the first file matching the UTF-8 path (wildcards allowed), or -1.
long long ProbeFileSize(const std::string& path);
#endif
