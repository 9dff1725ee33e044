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
//    '"' as &quot;, '<' as &lt;, '>' as &gt;. Every other byte, '&'
//    included, is written as it is, so a value without those three characters
//    goes out byte for byte as before. The reader turns exactly these three
//    references back in attribute values, so whatever the writer wrote reads
//    back unchanged; any other '&...' stays as written.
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
    explicit XMLReadError(int code) : code_(code) {}
    int Code() const { return code_; }
    const char* what() const noexcept override;

private:
    int code_;
};

class LOOMREADER_API XMLAttribute {
public:
    std::string& Name() { return name_; }
    std::string& Value() { return value_; }
    XMLAttribute(const XMLAttribute& other) = default;
    XMLAttribute& operator=(const XMLAttribute& other) = default;
    ~XMLAttribute();

protected:
    static XMLAttribute* CreateNewAttribute(const std::string& name, const std::string& value);

private:
    XMLAttribute(const std::string& name, const std::string& value);
    std::string name_;
    std::string value_;
    friend class XMLElement;
};

class LOOMREADER_API XMLElement {
public:
    std::string Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    std::string Value() const { return value_; }
    // Stores the first length characters of text, ending at a NUL among them.
    void SetValue(const char* text, unsigned length);
    XMLElement* FirstChild() { return firstChild_; }
    XMLElement* NextSibling() { return nextSibling_; }
    bool HasAttributes() { return !attributes_.empty(); }
    // Value of the first attribute named exactly name, or "".
    std::string GetAttribute(const std::string& name);
    ~XMLElement();

    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

protected:
    static XMLElement* CreateNewElement(const char* name, unsigned length);
    void InsertNewAttribute(const char* name, unsigned nameLength, const char* value,
                            unsigned valueLength);
    bool IsLeaf() { return leaf_; }
    void SetLeaf(bool leaf) { leaf_ = leaf; }
    void SetFirstChild(XMLElement* child) { firstChild_ = child; }
    void SetNextSibling(XMLElement* sibling) { nextSibling_ = sibling; }
    // The attribute under the one-pass cursor, or null before the first move
    // and once past the last attribute.
    XMLAttribute* GetCurrentAttribute();
    // One-pass cursor: never reset, so an element's attributes are walked once.
    bool MoveToNextAttribute();

private:
    explicit XMLElement(const std::string& name);

    std::string name_;
    std::string value_;
    bool cursorStarted_ = false;
    std::vector<XMLAttribute*> attributes_;
    size_t cursor_ = 0;
    bool leaf_ = false;
    XMLElement* firstChild_ = nullptr;
    XMLElement* nextSibling_ = nullptr;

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

    std::vector<XMLElement*> elements_;
    std::vector<XMLElement*> parents_;
    std::vector<XMLElement*> open_;
};

class LOOMREADER_API XMLTextReader {
public:
    XMLTextReader();
    ~XMLTextReader();
    XMLTextReader(const XMLTextReader&) = delete;
    XMLTextReader& operator=(const XMLTextReader&) = delete;

    // Reads exactly length characters of text (never beyond). Throws
    // XMLReadError for malformed text; the reader then behaves as one without
    // a document. A second call replaces the first document.
    void SetXmlData(const char* text, int length);
    bool Read();
    bool MoveToNextAttribute();
    const std::string Name();
    const std::string Value();
    bool HasAttributes();
    XMLElement* GetRoot() { return root_; }

private:
    enum State { kBefore = 0, kOnElement = 1, kOnAttribute = 2, kAfter = 3 };

    void Clear();
    void Parse(const char* text, int length);
    void InsertNewElement(XMLElement* element) { elements_.push_back(element); }
    XMLElement* Current() const;

    static int find_first_of(const char* text, char c, int start, int count);
    static int find_first_not_of(const char* text, char c, int start, int count);
    static int find_last_of(const char* text, char c, int start, int end);
    static int trim_left(const char* text, int start, int end);
    static int trim_right(const char* text, int start, int end);

    std::vector<XMLElement*> elements_;
    size_t cursor_ = 0;
    int state_ = kAfter;
    XMLElement* root_ = nullptr;
    std::vector<std::string> openNames_;
};
