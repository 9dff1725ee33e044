#include "StringSplitter.h"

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

void StringSplitter::Split(CStringArray& pieces) const {
    CString rest = m_text;
    if (m_separator.IsEmpty()) {
        // Nothing to cut at: the text is one piece.
        if (!rest.IsEmpty() || !m_skipEmpty) pieces.Add(rest);
        return;
    }
    // Whether the text ends with the separator is asked of Find, which only
    // matches on character boundaries: the second byte of a Chinese
    // character that happens to equal the separator is no separator.
    const int step = m_separator.GetLength();
    const int last = rest.GetLength() - step;
    if (last < 0 || rest.Find(m_separator, last) != last) rest += m_separator;
    for (int at = rest.Find(m_separator); at >= 0; at = rest.Find(m_separator)) {
        CString piece = rest.Left(at);
        if (!piece.IsEmpty() || !m_skipEmpty) pieces.Add(piece);
        rest = rest.Mid(at + step);
    }
}
