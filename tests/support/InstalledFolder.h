// The build's installation folder, which the test command names in
// VESK_DIST_DIR.
#pragma once

#include <cstdlib>
#include <string>

namespace testenv {

// As a Windows path without a closing backslash: a Unix path becomes
// "Z:\..." (Wine's drive for the root), every '/' a '\'. "." when unset.
inline std::string InstalledFolder() {
    const char* value = std::getenv("VESK_DIST_DIR");
    std::string path = value && *value ? value : ".";
    if (path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace testenv
