// The stand-ins' log for tests in another process: when the environment
// variable LOOM_STANDIN_LOG names a file, each stand-in appends a line for
// every call it records, its fields separated by tabs. In the fields tab,
// CR, LF and backslash are written \t, \r, \n and \\, other bytes below
// 0x20 as \xHH.
//   browser <kind> <address> <flags> <target> <headers> <body>
//   flash <member> <argument> [<second argument>]
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace loom::web {

inline std::string EscapeLogField(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 0x20) {
                char hex[5];
                snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

inline void AppendStandinLog(std::initializer_list<std::string> fields) {
    char path[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA("LOOM_STANDIN_LOG", path, sizeof path);
    if (!n || n >= sizeof path) return;
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += '\t';
        line += EscapeLogField(field);
    }
    line += "\r\n";
    // Appending: several processes may share the file.
    HANDLE file = ::CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
}

// For tests: the log's lines as written, without their line ends.
inline std::vector<std::string> ReadStandinLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace loom::web
