// CStringArray: an indexed list of CString (portable, as CString is).
//
// Threads: a value; one thread uses an object at a time, copies are
// independent.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"

#include <vector>

class LOOMFRAME_API CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int size) { m_items.resize(size < 0 ? 0 : static_cast<size_t>(size)); }

    // Indexes out of range throw std::out_of_range.
    const CString& GetAt(int index) const { return m_items.at(static_cast<size_t>(index)); }
    CString& ElementAt(int index) { return m_items.at(static_cast<size_t>(index)); }
    void SetAt(int index, const CString& text) { ElementAt(index) = text; }
    CString& operator[](int index) { return ElementAt(index); }
    const CString& operator[](int index) const { return GetAt(index); }

    // Returns the index of the new element.
    int Add(const CString& text);
    // Returns the index of the first appended element.
    int Append(const CStringArray& other);
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    void InsertAt(int index, const CString& text, int count = 1);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
