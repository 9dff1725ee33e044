// The few platform services the lobby's portable code needs, behind one seam:
// private-profile INI files, the millisecond timer, the program folder and
// the current directory. On Windows they are the Win32 calls
// (GetPrivateProfileStringA, WritePrivateProfileStringA, timeGetTime,
// GetModuleFileNameA, GetCurrentDirectoryA); elsewhere portable equivalents
// with the same rules, so the protocol code builds and is tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace systemseam {

// The value of key in section of the INI file at path, at most 511 characters
// (the lobby reads every value into a 512-byte buffer), "" when the file,
// section or key is absent. Section and key names compare without regard to
// case and to blanks around them.
std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key);

// Writes key = value into section of the INI file at path, creating the file,
// section or key as needed. Returns false when the file cannot be written.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

// Milliseconds of the system's multimedia timer (wraps after about 49 days).
uint32_t TickCount();

// The folder of the program file, ending in its path separator.
std::string ProgramFolder();

// The process's current directory, without a trailing separator.
std::string CurrentDirectory();

} // namespace systemseam
