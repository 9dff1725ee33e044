// Loomreader: the small XML reader and writer every protocol text passes
// through. Not a general XML library: it handles elements carrying attributes,
// in exactly the form the lobby and game servers exchange.
//
// Text rules (both directions):
//  - The writer emits no declaration, no whitespace between tags, no element
//    text. Each attribute is one blank, name, '=', and the value in double
//    quotes.
//  - Attribute values may hold anything a user types. The three characters
//    that would change the structure of a text are written as references:
//    '"' as &quot;, '<' as &lt;, '>' as &gt;. An '&' that would start one of
//    these references, or &amp;, is written as &amp;. Every other byte, any
//    other '&' included, is written as it is, so a value without those
//    characters goes out byte for byte as before. The reader turns exactly
//    these four references back in attribute values, so whatever the writer
//    wrote reads back unchanged; any other '&...' stays as written.
//  - Element and attribute names are written unchecked: they must be program
//    constants, never taken from input.
//  - A writer's text holds at most 9,999 characters and its NUL; a longer
//    document gives a null text and length 0, which callers treat as nothing
//    to send or parse.
//  - The reader reports malformed text by throwing XMLReadError (by value).
//    Callers catch every exception of the reader and take the text as
//    unreadable; nothing is left to free.
//
// Ownership: a writer's buffer from GetXmlData belongs to the caller, who
// frees it with delete[]. Readers and writers own their elements.
// Threads: no shared state; one thread uses a reader or writer at a time.
#pragma once

#include "RecordBlocks.h"

#include <exception>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(LOOMREADER_BUILD)
#define LOOMREADER_API __declspec(dllexport)
#elif defined(_WIN32) && defined(LOOMREADER_IMPORT)
#define LOOMREADER_API __declspec(dllimport)
#else
#define LOOMREADER_API
#endif

class XMLElement;

// Thrown by XMLTextReader::SetXmlData for a malformed text. code is -1 for a
// misplaced or missing '<' or '>' or another malformed tag, 0 when elements
// are still open at the end of the text.
class LOOMREADER_API XMLReadError : public std::exception {
public:
    explicit XMLReadError(int code) : m_code(code) {}
    int Code() const { return m_code; }
    const char* what() const noexcept override;

private:
    int m_code;
};

class LOOMREADER_API XMLAttribute {
public:
    std::string& Name() { return m_name; }
    std::string& Value() { return m_value; }
    XMLAttribute(const XMLAttribute& other) = default;
    XMLAttribute& operator=(const XMLAttribute& other) = default;
    ~XMLAttribute();

protected:
    static XMLAttribute* CreateNewAttribute(const std::string& name, const std::string& value);

private:
    XMLAttribute(const std::string& name, const std::string& value);
    XMLAttribute(const char* name, size_t nameLength, const char* value, size_t valueLength);
    std::string m_name;
    std::string m_value;
    friend class XMLElement;
};

class LOOMREADER_API XMLElement {
public:
    std::string Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    std::string Value() const { return m_value; }
    // Stores the first length characters of text, ending at a NUL among them.
    void SetValue(const char* text, unsigned length);
    XMLElement* FirstChild() { return m_firstChild; }
    XMLElement* NextSibling() { return m_nextSibling; }
    bool HasAttributes() { return !m_attributes.empty(); }
    // Value of the first attribute named exactly name, or "".
    std::string GetAttribute(const std::string& name);
    ~XMLElement();

    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

protected:
    static XMLElement* CreateNewElement(const char* name, unsigned length);
    void InsertNewAttribute(const char* name, unsigned nameLength, const char* value,
                            unsigned valueLength);
    bool IsLeaf() { return m_leaf; }
    void SetLeaf(bool leaf) { m_leaf = leaf; }
    void SetFirstChild(XMLElement* child) { m_firstChild = child; }
    void SetNextSibling(XMLElement* sibling) { m_nextSibling = sibling; }
    // The attribute under the one-pass cursor, or null before the first move
    // and once past the last attribute.
    XMLAttribute* GetCurrentAttribute();
    // One-pass cursor: never reset, so an element's attributes are walked once.
    bool MoveToNextAttribute();

private:
    explicit XMLElement(const std::string& name);
    explicit XMLElement(std::string&& name);

    std::string m_name;
    std::string m_value;
    bool m_cursorStarted = false;
    std::vector<XMLAttribute> m_attributes; // insertion order, owned
    size_t m_cursor = 0;
    bool m_leaf = false;
    XMLElement* m_firstChild = nullptr;
    XMLElement* m_nextSibling = nullptr;

    friend class XMLTextReader;
    friend class XMLTextWriter;
};

class LOOMREADER_API XMLTextWriter {
public:
    // Largest text GetXmlData returns, not counting its NUL.
    static const unsigned kMaxTextLength = 9999;

    XMLTextWriter();
    ~XMLTextWriter();
    XMLTextWriter(const XMLTextWriter&) = delete;
    XMLTextWriter& operator=(const XMLTextWriter&) = delete;

    void WriteStartElement(std::string name);
    // Adds the attribute to the innermost open element; ignored when none is open.
    void WriteAttributeString(const std::string& name, const std::string& value);
    // Closes the innermost open element; ignored when none is open.
    void WriteEndElement();
    // The document as a new 10,000-byte array the caller frees with delete[],
    // its length before the NUL in *length; null and length 0 when the text
    // would exceed 9,999 characters. May be called again: it returns the same
    // text for the same elements.
    unsigned char* GetXmlData(unsigned* length);

private:
    static bool WriteStringToCharArray(const std::string& text, char* buffer, unsigned& position);
    static bool WriteEscapedValue(const std::string& value, char* buffer, unsigned& position);

    std::vector<XMLElement*> m_elements;
    std::vector<XMLElement*> m_parents;
    std::vector<XMLElement*> m_open;
    // The first kPooled elements live in the writer itself (a request is a
    // dozen elements or so), the rest on the heap.
    static const unsigned kPooled = 16;
    alignas(XMLElement) unsigned char m_pool[kPooled * sizeof(XMLElement)];
};

class LOOMREADER_API XMLTextReader {
public:
    XMLTextReader();
    ~XMLTextReader();
    XMLTextReader(const XMLTextReader&) = delete;
    XMLTextReader& operator=(const XMLTextReader&) = delete;

    // Reads exactly length characters of text (never beyond), in time and
    // memory linear in length. Throws XMLReadError for malformed text; the
    // reader then behaves as one without a document. A second call replaces
    // the first document.
    void SetXmlData(const char* text, int length);
    bool Read();
    bool MoveToNextAttribute();
    const std::string Name();
    const std::string Value();
    bool HasAttributes();
    // The first element, its links set; the element objects are built on the
    // first call and carry the attribute cursors as they stand then.
    XMLElement* GetRoot();

private:
    enum State { kBefore = 0, kOnElement = 1, kOnAttribute = 2, kAfter = 3 };

    // A stretch of m_text.
    struct Span {
        unsigned offset;
        unsigned length;
    };
    // One element of the document, read in one flat pass: its name and text
    // are spans of m_text, its attributes a run of m_attributes. An element
    // has text only when it has no attributes, so the two share their
    // fields: the record is 24 bytes, and a text of the shortest elements
    // (<a/>, 4 bytes each) costs 6 bytes of records per byte of text.
    struct Node {
        Span name;
        unsigned first;             // text: its offset; else the first attribute
        unsigned count;             // text: its length; else the number of attributes
        unsigned cursor;            // attributes walked; AttributeCount() + 1 once past the last
        unsigned endTagsAfter : 30; // end tags between this start tag and the next one
        unsigned closesItself : 1;  // written <name .../>
        unsigned hasText : 1;       // first and count are the element's text
        Span Value() const { return hasText ? Span{first, count} : Span{0, 0}; }
        unsigned AttributeCount() const { return hasText ? 0 : count; }
    };
    struct Attribute {
        Span name;
        Span value;
    };

    void Clear();
    void Parse(const char* text, int length);
    void ReadAttributes(unsigned from, unsigned end, bool keep);
    void BuildElements();
    void InsertNewElement(XMLElement* element) { m_elements.push_back(element); }
    Node* Current();
    std::string Text(Span span) const {
        return std::string(m_text.data() + span.offset, span.length);
    }

    static int find_first_of(const char* text, char c, int start, int count);
    static int find_first_not_of(const char* text, char c, int start, int count);
    static int find_last_of(const char* text, char c, int start, int end);
    static int trim_left(const char* text, int start, int end);
    static int trim_right(const char* text, int start, int end);

    // The document; attribute values decoded in place.
    std::string m_text;
    // Every element in the order of its start tag, and every attribute. In
    // blocks that are never moved, sized from the text: growing costs no
    // second copy, and the room taken beyond the records is at most one
    // block of each, a small part of the text's length.
    RecordBlocks<Node> m_nodes;
    RecordBlocks<Attribute> m_attributes;
    std::vector<XMLElement*> m_elements; // built by GetRoot
    size_t m_cursor = 0;
    Node* m_current = nullptr; // m_nodes[m_cursor] once Read has moved there
    int m_state = kAfter;
};
