// Base64 decoding of received values, shared by both programs' parsers.
#pragma once

#include <string>

// Standard Base64 (RFC 4648 alphabet) of at most length characters: CR and LF
// are skipped, other characters outside the alphabet count as 'A', decoding
// ends at the first '='. A final group of two or three characters without
// padding gives one or two bytes; a single leftover character gives nothing.
// The result may hold any byte, NUL included.
std::string Base64Decode(const char* text, int length);
