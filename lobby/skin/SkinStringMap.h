// CSkinStringMap: the chat faces, code to the full path of its picture,
// ordered by byte comparison of the code. A code keeps its first file.
//
// Threads: the user-interface thread.
#pragma once

#include "CString.h"

#include <map>
#include <string>

class CSkinStringMap {
public:
    // Inserts the pair unless the code is present; returns 1.
    int Add(const char* code, const char* file);
    // The file of code, or the empty text.
    CString Lookup(const char* code) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Every pair, codes in byte order.
    const std::map<std::string, std::string>& Entries() const { return m_entries; }

private:
    std::map<std::string, std::string> m_entries;
};
