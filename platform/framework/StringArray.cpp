/*
 * Edits the vector behind a string array. Add returns the new item's index and Append the index
 * where the copied items start, while InsertAt and RemoveAt check the index before changing
 * anything.
 */
#include "StringArray.h"

#include <stdexcept>

int CStringArray::Add(const CString& text) {
    m_items.push_back(text);
    return GetSize() - 1;
}

int CStringArray::Append(const CStringArray& other) {
    int first = GetSize();
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    return first;
}

void CStringArray::InsertAt(int index, const CString& text, int count) {
    // An index equal to the size is accepted and appends.
    if (index < 0 || index > GetSize()) throw std::out_of_range("CStringArray::InsertAt");
    if (count > 0) m_items.insert(m_items.begin() + index, static_cast<size_t>(count), text);
}

void CStringArray::RemoveAt(int index, int count) {
    if (index < 0 || count < 0 || index + count > GetSize())
        throw std::out_of_range("CStringArray::RemoveAt");
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}
