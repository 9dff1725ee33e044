// Files for the skin tests: the generated skin of the installation, copies
// of it to change, and GDI+ for the whole test program.
#pragma once

#include <string>

namespace skintest {

// The installation's skin folder as a Windows path with a trailing
// backslash.
std::string GeneratedSkinFolder();
// A fresh copy of the generated skin folder for one test; returns its
// Windows path with a trailing backslash.
std::string CopyOfSkin(const std::string& name);
// Sets a key of the skin file in folder (value null deletes the key).
void SetKey(const std::string& folder, const char* section, const char* key, const char* value);

} // namespace skintest
