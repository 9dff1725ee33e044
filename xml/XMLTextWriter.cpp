/*
 * Records elements from start, attribute and end calls, then writes them as one text into a buffer
 * of fixed size. m_elements keeps them in the order they were started, m_parents holds each one's
 * parent at the same index, and m_open is the stack of those not yet ended, whose top receives the
 * attributes. GetXmlData goes through that order and derives the end tags from the parents, so
 * elements still open get an end tag too. A text that does not fit gives null, not a shortened
 * text.
 */
#include "Loomreader.h"

#include <cstring>
#include <new>

namespace {
// The extra byte holds the NUL that GetXmlData puts after the text.
const unsigned kBufferSize = XMLTextWriter::kMaxTextLength + 1;
}

XMLTextWriter::XMLTextWriter() {
    // A request is a dozen elements or so.
    m_elements.reserve(16);
    m_parents.reserve(16);
    m_open.reserve(8);
}

XMLTextWriter::~XMLTextWriter() {
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i]) continue; // its construction failed
        // The first kPooled elements were built inside m_pool, so only their destructor runs; the
        // later ones came from the heap and are deleted.
        if (i < kPooled)
            m_elements[i]->~XMLElement();
        else
            delete m_elements[i];
    }
}

void XMLTextWriter::WriteStartElement(std::string name) {
    // The name ends at a NUL among its characters, as CreateNewElement takes it.
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == '\0') {
            name.resize(i);
            break;
        }
    const size_t index = m_elements.size();
    // The slot is taken before the element exists: if construction throws, the destructor finds
    // null here and skips it, and a built element always has a slot that owns it.
    m_elements.push_back(nullptr);
    XMLElement* e = index < kPooled ? new (m_pool + index * sizeof(XMLElement))
                                          XMLElement(std::move(name))
                                    : new XMLElement(std::move(name));
    m_elements[index] = e;
    // Must come before e goes onto m_open, or e would be its own parent. An element started while
    // nothing is open gets a null parent.
    m_parents.push_back(m_open.empty() ? nullptr : m_open.back());
    m_open.push_back(e);
}

void XMLTextWriter::WriteAttributeString(const std::string& name, const std::string& value) {
    if (m_open.empty()) return;
    m_open.back()->InsertNewAttribute(name.c_str(), static_cast<unsigned>(name.size()),
                                      value.c_str(), static_cast<unsigned>(value.size()));
}

void XMLTextWriter::WriteEndElement() {
    if (m_open.empty()) return;
    // Closed before anything was started inside it: written as <name .../>.
    if (m_open.back() == m_elements.back()) m_open.back()->SetLeaf(true);
    m_open.pop_back();
}

bool XMLTextWriter::WriteStringToCharArray(const std::string& text, char* buffer,
                                           unsigned& position) {
    // Subtracting keeps the test from overflowing, given that position never exceeds
    // kMaxTextLength. Nothing is written on failure.
    if (text.size() > kMaxTextLength - position) return false;
    std::memcpy(buffer + position, text.data(), text.size());
    position += static_cast<unsigned>(text.size());
    return true;
}

namespace {
// Whether the '&' at i of value would read back as the start of a reference.
bool StartsReference(const std::string& value, size_t i) {
    // When the '&' is the last character, i + 1 equals size(), which compare accepts as an empty
    // range, so no tail matches.
    for (const char* tail : {"quot;", "lt;", "gt;", "amp;"})
        if (value.compare(i + 1, std::strlen(tail), tail) == 0) return true;
    return false;
}
} // namespace

// On failure part of the value may already be in the buffer and position has moved, so the caller
// has to drop the whole text.
bool XMLTextWriter::WriteEscapedValue(const std::string& value, char* buffer, unsigned& position) {
    // Most values hold none of the four characters: copied at once.
    bool plain = true;
    for (const char c : value)
        if (c == '"' || c == '<' || c == '>' || c == '&') {
            plain = false;
            break;
        }
    if (plain) return WriteStringToCharArray(value, buffer, position);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const char* ref = nullptr;
        switch (c) {
        case '"':
            ref = "&quot;";
            break;
        case '<':
            ref = "&lt;";
            break;
        case '>':
            ref = "&gt;";
            break;
        case '&':
            // "a&b" stays as it is, while "&lt;" becomes "&amp;lt;", which the reader decodes back
            // to "&lt;" and not to '<'.
            if (StartsReference(value, i)) ref = "&amp;";
            break;
        default:
            break;
        }
        if (ref) {
            if (!WriteStringToCharArray(ref, buffer, position)) return false;
        } else {
            if (position >= kMaxTextLength) return false;
            buffer[position++] = c;
        }
    }
    return true;
}

unsigned char* XMLTextWriter::GetXmlData(unsigned* length) {
    unsigned char* text = new unsigned char[kBufferSize];
    char* buffer = reinterpret_cast<char*>(text);
    unsigned pos = 0;
    bool fits = true;

    auto put = [&](const char* s, size_t n) {
        // Once one piece does not fit, every later put does nothing, so the callers need not check
        // after each call.
        if (!fits || n > kMaxTextLength - pos) {
            fits = false;
            return;
        }
        std::memcpy(buffer + pos, s, n);
        pos += static_cast<unsigned>(n);
    };
    auto closePending = [&](std::vector<XMLElement*>& pending) {
        const std::string& name = pending.back()->m_name;
        put("</", 2);
        put(name.data(), name.size());
        put(">", 1);
        pending.pop_back();
    };

    std::vector<XMLElement*> pending;
    pending.reserve(m_open.size() + 4);
    for (size_t i = 0; i < m_elements.size() && fits; ++i) {
        XMLElement* e = m_elements[i];
        // Ends every element that is not the parent of the next one. If a holds b and d, and b
        // holds c, then before d the stack is a, b: b gets its end tag and a stays. Leaves are not
        // pushed, so they never appear here.
        while (!pending.empty() && pending.back() != m_parents[i] && fits)
            closePending(pending);
        put("<", 1);
        put(e->m_name.data(), e->m_name.size());
        for (XMLAttribute& a : e->m_attributes) {
            put(" ", 1);
            put(a.Name().data(), a.Name().size());
            put("=\"", 2);
            fits = fits && WriteEscapedValue(a.Value(), buffer, pos);
            put("\"", 1);
        }
        if (e->m_leaf) {
            put("/>", 2);
        } else {
            put(">", 1);
            pending.push_back(e);
        }
    }
    while (!pending.empty() && fits)
        closePending(pending);

    if (!fits) {
        delete[] text;
        if (length) *length = 0;
        return nullptr;
    }
    // pos is at most kMaxTextLength, so this stays inside the buffer. The length handed back
    // leaves the NUL out.
    buffer[pos] = '\0';
    if (length) *length = pos;
    return text;
}
