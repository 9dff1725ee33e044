// CString: the narrow text type of window code (CStringArray: StringArray.h).
//
// Text is narrow code page 936 (GBK): a byte 0x81..0xFE starts a two-byte
// character whose second byte may be any of 0x40..0xFE, ASCII letters
// included. Positions and lengths are byte counts. Searching, replacing,
// trimming and case changes step over whole characters, so a search for 'a'
// or '\\' never matches the second byte of a Chinese character.
//
// No Windows API is used here: the same classes build natively and serve data
// code and its tests.
//
// Threads: a CString is a value; one thread uses an object at
// a time, copies are independent.
#pragma once

#include "LoomframeApi.h"

#include <cstdarg>
#include <string>
#include <vector>

class LOOMFRAME_API CString {
public:
    CString() = default;
    CString(const char* text); // null gives the empty text
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : m_text(text) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    char GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    void SetAt(int index, char ch) { m_text.at(static_cast<size_t>(index)) = ch; }
    char operator[](int index) const { return GetAt(index); }

    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // Byte-wise comparison (strcmp order); CompareNoCase folds ASCII letters.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    // Byte index of the first match at or after start, on a character
    // boundary; -1 when there is none.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Without arguments: blank, tab, line feed, vertical tab, form feed and
    // carriage return.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const char* chars);
    CString& TrimLeft(const char* chars);
    CString& TrimRight(const char* chars);

    CString& MakeUpper();
    CString& MakeLower();

    // Each returns the number of replaced or removed occurrences.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    // Each returns the new length.
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Direct access for C-style callers: GetBuffer makes room for at least
    // minLength bytes plus a NUL; ReleaseBuffer(-1) takes the length up to the
    // first NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};

LOOMFRAME_API CString operator+(const CString& a, const CString& b);
LOOMFRAME_API CString operator+(const CString& a, const char* b);
LOOMFRAME_API CString operator+(const char* a, const CString& b);
LOOMFRAME_API CString operator+(const CString& a, char b);

inline bool operator==(const CString& a, const CString& b) {
    return a.Str() == b.Str();
}
inline bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, const char* b) {
    return !(a == b);
}
inline bool operator!=(const char* a, const CString& b) {
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b) {
    return a.Str() < b.Str();
}
