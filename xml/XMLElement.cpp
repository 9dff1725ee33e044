/*
 * Stores an element's name, text and attributes as its own strings, and steps through the
 * attributes with a one-way cursor. Text that arrives as a pointer and a length is cut at its
 * first NUL before it is stored. The cursor is either not started, on an attribute, or past the
 * last one: MoveToNextAttribute advances it, and GetCurrentAttribute gives the attribute it stands
 * on. GetAttribute searches by name and leaves the cursor where it is.
 */
#include "Loomreader.h"

#include <cstring>

namespace {
// How many of the first length characters of text come before a NUL.
// Names and values are a few characters: a plain loop beats a library call.
size_t Within(const char* text, unsigned length) {
    if (!text) return 0;
    size_t n = 0;
    while (n < length && text[n] != '\0')
        ++n;
    return n;
}

// A null text gives an empty string; "ab\0cd" with length 5 gives "ab".
std::string TakeUpTo(const char* text, unsigned length) {
    return text ? std::string(text, Within(text, length)) : std::string();
}
} // namespace

const char* XMLReadError::what() const noexcept {
    return m_code == 0 ? "XML text ends with elements still open" : "malformed XML text";
}

XMLAttribute::XMLAttribute(const std::string& name, const std::string& value)
    : m_name(name), m_value(value) {}

XMLAttribute::XMLAttribute(const char* name, size_t nameLength, const char* value,
                           size_t valueLength)
    : m_name(name ? std::string(name, nameLength) : std::string()),
      m_value(value ? std::string(value, valueLength) : std::string()) {}

XMLAttribute::~XMLAttribute() = default;

XMLAttribute* XMLAttribute::CreateNewAttribute(const std::string& name, const std::string& value) {
    return new XMLAttribute(name, value);
}

XMLElement::XMLElement(const std::string& name) : m_name(name) {}

XMLElement::XMLElement(std::string&& name) : m_name(std::move(name)) {}

XMLElement::~XMLElement() = default;

void XMLElement::SetValue(const char* text, unsigned length) {
    m_value = TakeUpTo(text, length);
}

// With duplicate names the first one inserted wins. A missing attribute and one with an empty
// value both give an empty string.
std::string XMLElement::GetAttribute(const std::string& name) {
    for (const XMLAttribute& a : m_attributes)
        if (a.m_name == name) return a.m_value;
    return std::string();
}

XMLElement* XMLElement::CreateNewElement(const char* name, unsigned length) {
    return new XMLElement(TakeUpTo(name, length));
}

void XMLElement::InsertNewAttribute(const char* name, unsigned nameLength, const char* value,
                                    unsigned valueLength) {
    if (m_attributes.empty()) m_attributes.reserve(4);
    m_attributes.emplace_back(
        XMLAttribute(name, Within(name, nameLength), value, Within(value, valueLength)));
}

XMLAttribute* XMLElement::GetCurrentAttribute() {
    if (!m_cursorStarted || m_cursor >= m_attributes.size()) return nullptr;
    // Points into m_attributes, so a later insert that makes it grow leaves the pointer dangling.
    return &m_attributes[m_cursor];
}

bool XMLElement::MoveToNextAttribute() {
    if (m_attributes.empty()) return false;
    if (!m_cursorStarted) {
        m_cursorStarted = true;
        m_cursor = 0;
        return true;
    }
    // Stops at size() and does not wrap: with two attributes, successive calls give true, true,
    // false, false.
    if (m_cursor < m_attributes.size()) ++m_cursor;
    return m_cursor < m_attributes.size();
}
