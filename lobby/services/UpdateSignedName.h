// What the update service signs besides a file's bytes: the name the file
// is saved under, so that a signed file cannot be handed out again under
// another name. The signed message is
//   the name's length in bytes, 32-bit little-endian,
//   the name's bytes as the reply carries them (the lobby's narrow text),
//   the file's bytes;
// see keys/README.md.
#pragma once

#include <string>

// The bytes that come before the file's bytes in the signed message; empty
// for a name too long to be a file name (65,535 bytes or more).
std::string UpdateSignedNamePrefix(const std::string& name);
