// StringSplitter: cuts a text at a separator into pieces.
//
// The text is trimmed of white space at both ends when it is set; the pieces
// themselves are not trimmed. Empty pieces are dropped unless skip-empty is
// turned off. An empty separator cuts nothing: the whole text is the one
// piece.
//
// Threads: a value object; one thread at a time.
#pragma once

#include "StringArray.h"

class StringSplitter {
public:
    StringSplitter();
    virtual ~StringSplitter();

    void SetText(const CString& text);
    CString GetText() const;
    void SetSeparator(const CString& separator);
    CString GetSeparator() const;
    void SetSkipEmpty(bool skip);

    // Appends the pieces to pieces, in order.
    void Split(CStringArray& pieces) const;

private:
    CString m_separator;
    bool m_skipEmpty;
    CString m_text;
};
