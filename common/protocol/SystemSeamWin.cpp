/*
 * Wraps the Win32 calls for INI values, the millisecond tick count and two folder paths in plain
 * functions that keep no state between calls.
 */
#include "SystemSeam.h"

#include <windows.h>
#include <mmsystem.h>

#include <vector>

namespace systemseam {

std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key) {
    // A longer value is cut at 511 bytes; a missing key gives the same empty string as an empty
    // value.
    char buffer[512] = {0};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof(buffer),
                             path.c_str());
    return buffer;
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) !=
           FALSE;
}

uint32_t TickCount() {
    return timeGetTime();
}

std::string ProgramFolder() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        // A count equal to the buffer size means the path was cut, so the buffer doubles and the
        // call repeats.
        if (n < buffer.size()) {
            std::string path(buffer.data(), n);
            // The trailing backslash stays: C:\app\x.exe gives C:\app\.
            return path.substr(0, path.find_last_of('\\') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string CurrentDirectory() {
    std::vector<char> buffer(255);
    DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // When the buffer is too small, the count returned is the size needed, including the NUL.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        // The directory can change to a longer one between the two calls.
        if (n >= buffer.size()) return std::string();
    }
    return std::string(buffer.data(), n);
}

} // namespace systemseam
