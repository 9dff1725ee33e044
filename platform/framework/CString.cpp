/*
 * Edits, searches and formats text held in a std::string that may contain double-byte characters.
 * Positions, counts and lengths are in bytes, but searching, trimming, case folding and replacing
 * step by whole characters through CharLen. They start at index 0, because a trail byte can equal
 * an ASCII character and cannot be recognised without knowing where its character began. Cutting
 * and inserting by position use Clamp instead, so out-of-range arguments are pulled into range,
 * but a position inside a character splits it.
 */
#include "CString.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// Length in bytes of the character starting at index i: 2 for a lead byte
// that has a following byte, else 1.
size_t CharLen(const std::string& s, size_t i) {
    // A lead byte at the very end counts as one byte, so stepping by this length never passes the
    // end of the text.
    return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

const char kSpaces[] = " \t\n\v\f\r";

bool InSet(const char* set, char c) {
    // strchr also finds the set's own terminator, so a null character has to be excluded first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Changes only the ASCII letters and does not depend on the locale.
char FoldAscii(char c, bool upper) {
    if (upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

// Turns a signed position or count into one within 0 to limit: with limit 5, -2 gives 0 and 9
// gives 5.
size_t Clamp(int value, size_t limit) {
    if (value < 0) return 0;
    return static_cast<size_t>(value) > limit ? limit : static_cast<size_t>(value);
}

} // namespace

CString::CString(const char* text) : m_text(text ? text : "") {}

CString::CString(const char* text, int length) {
    if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(const char* text) const {
    // The comparison goes by byte values and ends at the first null, even if the text continues
    // behind it. Null counts as empty text.
    int r = std::strcmp(m_text.c_str(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const {
    // Works on lower-case copies, so this string stays unchanged and only ASCII letters match
    // across case.
    CString a(*this), b(text);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b.GetString());
}

// Goes through the substring search, so a trail byte equal to ch is not taken for a match.
int CString::Find(char ch, int start) const {
    const char sub[2] = {ch, '\0'};
    return ch == '\0' ? -1 : Find(sub, start);
}

int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || static_cast<size_t>(start) > m_text.size()) return -1;
    const size_t n = std::strlen(sub);
    // Walks from 0 even when start is larger, to stay on character boundaries; a start inside a
    // character takes effect at the next one. In the bytes 83 5C 5C, a search for 5C from 0 finds
    // index 2, since index 1 is a trail byte. Empty sub matches at the first boundary reached,
    // which may be the end of the text.
    for (size_t i = 0;; i += CharLen(m_text, i)) {
        if (i >= static_cast<size_t>(start) && i + n <= m_text.size() &&
            m_text.compare(i, n, sub) == 0)
            return static_cast<int>(i);
        if (i >= m_text.size()) return -1;
    }
}

// Runs forward and remembers the last hit, as characters cannot be stepped over reliably from the
// end.
int CString::ReverseFind(char ch) const {
    int found = -1;
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        if (CharLen(m_text, i) == 1 && m_text[i] == ch) found = static_cast<int>(i);
    }
    return found;
}

int CString::FindOneOf(const char* chars) const {
    if (!chars) return -1;
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        if (CharLen(m_text, i) == 1 && InSet(chars, m_text[i])) return static_cast<int>(i);
    }
    return -1;
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, Clamp(count, m_text.size())));
}

CString CString::Right(int count) const {
    size_t n = Clamp(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

CString CString::Mid(int first) const {
    // The full length is more than can remain, and the other overload clamps it to the rest.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    size_t from = Clamp(first, m_text.size());
    // The count is limited to what follows the start: Mid(3, 10) on 5 bytes gives the last 2.
    return CString(m_text.substr(from, Clamp(count, m_text.size() - from)));
}

CString& CString::Trim() {
    return Trim(kSpaces);
}
CString& CString::TrimLeft() {
    return TrimLeft(kSpaces);
}
CString& CString::TrimRight() {
    return TrimRight(kSpaces);
}

CString& CString::Trim(const char* chars) {
    TrimRight(chars);
    return TrimLeft(chars);
}

CString& CString::TrimLeft(const char* chars) {
    if (!chars) return *this;
    size_t i = 0;
    // Stops at the first double-byte character, so each step here is exactly one byte.
    while (i < m_text.size() && CharLen(m_text, i) == 1 && InSet(chars, m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    if (!chars) return *this;
    // The cut point is the end of the last character not in the set.
    size_t keep = 0;
    // Scans from the front so that a trail byte equal to a trimmed character is not cut off. For
    // "ab  " keep ends at 2; if every character is in the set it stays 0 and the text becomes
    // empty.
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        if (CharLen(m_text, i) == 2 || !InSet(chars, m_text[i])) keep = i + CharLen(m_text, i);
    }
    m_text.erase(keep);
    return *this;
}

CString& CString::MakeUpper() {
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        if (CharLen(m_text, i) == 1) m_text[i] = FoldAscii(m_text[i], true);
    }
    return *this;
}

CString& CString::MakeLower() {
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        if (CharLen(m_text, i) == 1) m_text[i] = FoldAscii(m_text[i], false);
    }
    return *this;
}

int CString::Replace(char from, char to) {
    const char a[2] = {from, '\0'}, b[2] = {to, '\0'};
    if (from == '\0') return 0;
    // A null replacement would be an empty string in b, so it is handled as removal.
    if (to == '\0') return Remove(from);
    return Replace(a, b);
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    std::string out;
    size_t n = std::strlen(from);
    int count = 0;
    for (size_t i = 0; i < m_text.size();) {
        // Matches are tried only at character starts and do not overlap: replacing "aa" in "aaa"
        // with "b" gives "ba" and a count of 1. Inserted text is not searched again, so to may
        // contain from.
        if (m_text.compare(i, n, from) == 0) {
            out += to ? to : "";
            i += n;
            ++count;
        } else {
            size_t len = CharLen(m_text, i);
            out.append(m_text, i, len);
            i += len;
        }
    }
    m_text.swap(out);
    return count;
}

// Builds the result in a second string, so text that is kept is copied once however many
// characters are dropped.
int CString::Remove(char ch) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < m_text.size(); i += CharLen(m_text, i)) {
        size_t len = CharLen(m_text, i);
        if (len == 1 && m_text[i] == ch) {
            ++count;
            continue;
        }
        out.append(m_text, i, len);
    }
    m_text.swap(out);
    return count;
}

int CString::Insert(int index, char ch) {
    m_text.insert(Clamp(index, m_text.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    if (text) m_text.insert(Clamp(index, m_text.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    size_t from = Clamp(index, m_text.size());
    // A count beyond the end deletes up to the end; the new length is returned.
    m_text.erase(from, Clamp(count, m_text.size() - from));
    return GetLength();
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    // Formats into a separate string first, so the arguments may point into this string's own
    // text.
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

void CString::FormatV(const char* format, va_list args) {
    va_list probe;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(probe, args);
    int n = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    // A formatting error leaves the string empty.
    if (n < 0) {
        m_text.clear();
        return;
    }
    // vsnprintf also writes a terminator, so the buffer is one byte larger than the text; for "%d"
    // with 42, n is 2, 3 bytes are used and the resize drops the last.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    m_text.swap(out);
}

char* CString::GetBuffer(int minLength) {
    // Only ever lengthens, filling with nulls, so the existing text stays readable. The caller
    // writes through the pointer and then calls ReleaseBuffer; changing the string in between may
    // invalidate the pointer.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return &m_text[0];
}

char* CString::GetBufferSetLength(int length) {
    // Sets the exact length, cutting longer text or filling up with nulls.
    m_text.resize(length < 0 ? 0 : static_cast<size_t>(length));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // A negative length means the caller wrote terminated text: the string is cut at its first
        // null.
        m_text.resize(std::strlen(m_text.c_str()));
    } else {
        m_text.resize(static_cast<size_t>(newLength));
    }
}

// These operators build a new string and leave their operands alone; a null pointer operand adds
// nothing.
CString operator+(const CString& a, const CString& b) {
    return CString(a.Str() + b.Str());
}
CString operator+(const CString& a, const char* b) {
    return CString(a.Str() + (b ? b : ""));
}
CString operator+(const char* a, const CString& b) {
    return CString((a ? a : "") + b.Str());
}
CString operator+(const CString& a, char b) {
    return CString(a.Str() + b);
}
