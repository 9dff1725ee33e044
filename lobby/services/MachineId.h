// The machine identifier the login sends after "LoginSuccess": the six node
// bytes of a new sequential UUID (the network adapter's address), each in
// lower-case hexadecimal without leading zeros, joined by "-". When the
// system cannot make such a UUID the six fields are empty ("-----").
#pragma once

#include <string>

// The text for six node bytes; ok false gives the five hyphens. Portable.
std::string FormatMachineId(bool ok, const unsigned char node[6]);

#ifdef _WIN32
// Asks the system for a sequential UUID. Any thread.
std::string GetMachineId();
#endif
