// Text helpers of the lobby's message boxes and notices: line wrapping that
// keeps double-byte (code page 936) characters whole, the link part of a box
// text, and the tests the windows make on user names and web addresses.
#pragma once

#include <string>

namespace boxtext {

// Wraps text at width bytes: "\r\n" follows every line that has reached the
// width. The caller has appended one blank to text; that last byte is not
// copied. A byte above 0x80 starts a double-byte character that is copied
// whole, so a line holds at most width + 1 bytes; a line feed starts a new
// line count.
std::string WrapText(const std::string& text, int width);

// Splits "message$link text,address$..." at the first "$", the next "$"
// after it and the first "," between them; false when one is missing.
bool SplitLink(const std::string& text, std::string& message, std::string& linkText,
               std::string& address);

// True when no byte is above 128 (128 itself passes).
bool IsAsciiText(const std::string& text);

// The next run of the status line's dots: 1 to 6 dots, then again from 1.
std::string NextDots(int& counter);

} // namespace boxtext
