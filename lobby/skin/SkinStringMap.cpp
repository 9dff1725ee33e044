/*
 * Holds the first file given for each code; null text is taken as empty in both calls.
 */
#include "SkinStringMap.h"

int CSkinStringMap::Add(const char* code, const char* file) {
    m_entries.emplace(code ? code : "", file ? file : "");
    return 1;
}

CString CSkinStringMap::Lookup(const char* code) const {
    auto found = m_entries.find(code ? code : "");
    return found == m_entries.end() ? CString() : CString(found->second);
}
