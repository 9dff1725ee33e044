// The digest the lobby and its server share for the login: MD5 with one
// difference in the padding. An input whose length is a non-zero multiple of
// 64 bytes gets no 0x80 byte after it, only the zero bytes and the length;
// every other input (the empty one included) gives the MD5 of RFC 1321.
// Both sides compute the credential digest and the ticket with it, so the
// difference must stay.
//
// Portable; no shared state, any thread.
#pragma once

#include <string>

class Md5 {
public:
    // The digest of the first length bytes of text (length 0: the text up to
    // its NUL), as 32 lower-case hexadecimal digits.
    std::string HexDigest(const char* text, unsigned length = 0) const;
    std::string HexDigest(const std::string& text) const;
};
