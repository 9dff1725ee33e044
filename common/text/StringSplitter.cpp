#include "StringSplitter.h"

#include <cstring>

StringSplitter::StringSplitter() : m_separator(","), m_skipEmpty(true) {}

StringSplitter::~StringSplitter() = default;

void StringSplitter::SetText(const CString& text) {
    m_text = text;
    m_text.Trim();
}

CString StringSplitter::GetText() const {
    return m_text;
}

void StringSplitter::SetSeparator(const CString& separator) {
    m_separator = separator;
}

CString StringSplitter::GetSeparator() const {
    return m_separator;
}

void StringSplitter::SetSkipEmpty(bool skip) {
    m_skipEmpty = skip;
}

namespace {
// A lead byte of a double-byte (GBK) character.
bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
} // namespace

// One walk over the text, character by character: the separator is only
// matched where a character starts, so the second byte of a Chinese
// character that happens to equal the separator is no separator. The piece
// after the last separator is taken as it stands, also when it ends in a lone
// lead byte.
void StringSplitter::Split(CStringArray& pieces) const {
    const int length = m_text.GetLength();
    if (m_separator.IsEmpty()) {
        // Nothing to cut at: the text is one piece.
        if (length > 0 || !m_skipEmpty) pieces.Add(m_text);
        return;
    }
    const char* text = m_text.GetString();
    const char* separator = m_separator.GetString();
    const int step = m_separator.GetLength();
    auto add = [&](int from, int to) {
        if (to > from || !m_skipEmpty) pieces.Add(CString(text + from, to - from));
    };
    int start = 0;
    int i = 0;
    while (i < length) {
        if (length - i >= step && std::memcmp(text + i, separator, step) == 0) {
            add(start, i);
            i += step;
            start = i;
        } else {
            i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
        }
    }
    // The last piece; a text that ends with the separator has none after it,
    // and the empty text is one empty piece.
    if (start < length || length == 0) add(start, length);
}
