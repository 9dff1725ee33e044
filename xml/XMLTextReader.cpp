#include "Loomreader.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {
const char kBlank = ' ';

[[noreturn]] void Fail(int code) {
    throw XMLReadError(code);
}

// Attribute values carry '"', '<' and '>' as references, and an '&' that
// would start a reference as &amp; (see the header); everything else stays as
// written. Decodes length characters from in to out
// and returns the decoded length; out may be in itself (decoding only
// shortens).
unsigned DecodeValue(const char* in, unsigned length, char* out) {
    static const struct {
        const char* ref;
        unsigned size;
        char c;
    } kRefs[] = {{"&quot;", 6, '"'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}};
    unsigned n = 0;
    for (unsigned i = 0; i < length; ++i) {
        char c = in[i];
        if (c == '&') {
            for (const auto& r : kRefs) {
                if (r.size <= length - i && std::memcmp(in + i, r.ref, r.size) == 0) {
                    c = r.c;
                    i += r.size - 1;
                    break;
                }
            }
        }
        out[n++] = c;
    }
    return n;
}

// The characters the scans over a start tag's attributes stop at. Every
// scan also stops at '>'.
enum : unsigned char { kQuote = 1, kEquals = 2, kAmpersand = 4, kTagEnd = 8 };

struct CharClasses {
    unsigned char of[256];
};

constexpr CharClasses MakeCharClasses() {
    CharClasses c{};
    c.of[static_cast<unsigned char>('"')] = kQuote;
    c.of[static_cast<unsigned char>('=')] = kEquals;
    c.of[static_cast<unsigned char>('&')] = kAmpersand;
    c.of[static_cast<unsigned char>('>')] = kTagEnd;
    return c;
}

constexpr CharClasses kCharClasses = MakeCharClasses();

// The first position from i of a character of the classes in stops or '>';
// a '>' must follow.
inline unsigned Scan(const char* text, unsigned i, unsigned stops) {
    stops |= kTagEnd;
    const char* c = text + i;
    while (!(kCharClasses.of[static_cast<unsigned char>(*c)] & stops))
        ++c;
    return static_cast<unsigned>(c - text);
}

} // namespace

XMLTextReader::XMLTextReader() = default;

XMLTextReader::~XMLTextReader() {
    Clear();
}

void XMLTextReader::Clear() {
    for (XMLElement* e : m_elements)
        delete e;
    m_elements.clear();
    m_text.clear();
    m_nodes.Clear();
    m_attributes.Clear();
    m_cursor = 0;
    m_current = nullptr;
    m_state = kAfter;
}

int XMLTextReader::find_first_of(const char* text, char c, int start, int count) {
    if (count <= 0) return -1;
    const void* at = std::memchr(text + start, c, static_cast<size_t>(count));
    return at ? static_cast<int>(static_cast<const char*>(at) - text) : -1;
}

int XMLTextReader::find_first_not_of(const char* text, char c, int start, int count) {
    for (int i = start; i < start + count; ++i)
        if (text[i] != c) return i;
    return -1;
}

int XMLTextReader::find_last_of(const char* text, char c, int start, int end) {
    for (int i = end - 1; i >= start; --i)
        if (text[i] == c) return i;
    return -1;
}

// First non-blank position in [start, end), or end.
int XMLTextReader::trim_left(const char* text, int start, int end) {
    while (start < end && text[start] == kBlank)
        ++start;
    return start;
}

// One past the last non-blank position in [start, end), or start.
int XMLTextReader::trim_right(const char* text, int start, int end) {
    while (end > start && text[end - 1] == kBlank)
        --end;
    return end;
}

void XMLTextReader::SetXmlData(const char* text, int length) {
    Clear();
    try {
        Parse(text, length);
    } catch (...) {
        // A failed reader behaves as one without a document.
        Clear();
        throw;
    }
}

// One pass over the text: every tag is found once, every element and
// attribute becomes a record of positions in the reader's copy of the text.
// End tags pop a stack of open elements, so the cost stays linear however
// deep or long the document is.
void XMLTextReader::Parse(const char* text, int length) {
    if (!text || length <= 0) return;
    if (std::memchr(text, '\0', static_cast<size_t>(length))) Fail(-1);
    m_text.assign(text, static_cast<size_t>(length));
    // A block holds at most a 64th of the text's length in records: a game
    // list takes a few blocks, and the room taken beyond the records the
    // text needs is at most one block of each kind, under 0.7 times the
    // text's length in bytes.
    m_nodes.SetBlockSize(static_cast<size_t>(length) / 64);
    m_attributes.SetBlockSize(static_cast<size_t>(length) / 64);

    unsigned open = 0; // elements whose end tag is still to come
    int pos = 0;
    // Each open element needs an end tag of at least 3 characters ("</>")
    // in the rest of the text. Once the rest cannot hold them all, the text
    // is bound to fail: its tags are still checked, so that it fails with
    // the same code, but kept no longer, since a text of tags that are never
    // closed ("<>" after "<>") would otherwise take records many times its
    // length.
    bool keep = true;
    Node discarded;
    for (;;) {
        keep = keep && static_cast<size_t>(open) * 3 <= static_cast<size_t>(length - pos);
        // Tags mostly follow each other directly.
        const int lt = text[pos] == '<' ? pos : find_first_of(text, '<', pos, length - pos);
        const int gt = find_first_of(text, '>', pos, length - pos);
        if (lt < 0 || gt < 0 || gt < lt) Fail(-1);

        const int cb = trim_left(text, lt + 1, gt); // content [cb, ce)
        const int ce = trim_right(text, cb, gt);
        const int clen = ce - cb;
        const char* c = text + cb;

        if (clen > 0 && c[0] == '?') {
            // declaration or processing instruction: skipped
        } else if (clen > 0 && c[0] == '/') {
            if (open == 0) Fail(-1);
            --open;
            // Below 2^30: every end tag takes at least 3 of the text's
            // fewer than 2^31 characters.
            if (keep) ++m_nodes.Back().endTagsAfter;
        } else {
            // The first blank, '"' and '/' of the content, in one scan that
            // stops once a quote has been seen after a blank.
            int blank = -1, quote = -1, slash = -1;
            for (int i = 0; i < clen && (quote < 0 || blank < 0); ++i) {
                const char ch = c[i];
                if (ch == kBlank && blank < 0)
                    blank = i;
                else if (ch == '"' && quote < 0)
                    quote = i;
                else if (ch == '/' && slash < 0)
                    slash = i;
            }
            const bool hasQuote = quote >= 0;
            // Filled in place, as the attributes are (see ReadAttributes).
            if (!keep) discarded = Node();
            Node& node = keep ? m_nodes.Add() : discarded;
            const unsigned firstAttribute = static_cast<unsigned>(m_attributes.Size());
            node.first = firstAttribute;
            if (hasQuote) {
                if (blank < 0) Fail(-1);
                node.name = {static_cast<unsigned>(cb), static_cast<unsigned>(blank)};
                ReadAttributes(static_cast<unsigned>(cb + blank), static_cast<unsigned>(ce), keep);
            } else if (slash < 0) {
                node.name = {static_cast<unsigned>(cb), static_cast<unsigned>(clen)};
                // Text up to the next '<', when it does not follow at once.
                const int next = find_first_of(text, '<', gt + 1, length - gt - 1);
                if (next > gt + 1) {
                    node.hasText = 1;
                    node.first = static_cast<unsigned>(gt + 1);
                    node.count = static_cast<unsigned>(next - gt - 1);
                }
            } else {
                int nameEnd;
                if (blank >= 0 && blank < slash)
                    nameEnd = blank;
                else if (blank >= 0)
                    Fail(-1);
                else
                    nameEnd = slash;
                node.name = {static_cast<unsigned>(cb), static_cast<unsigned>(nameEnd)};
            }
            if (!node.hasText)
                node.count = static_cast<unsigned>(m_attributes.Size()) - firstAttribute;
            node.closesItself = clen > 0 && c[clen - 1] == '/';
            if (!node.closesItself) ++open;
        }

        if (gt == length - 1) break;
        pos = gt + 1;
    }

    if (open != 0) Fail(0);
    m_cursor = 0;
    m_state = kBefore;
}

// The attributes of a start tag whose content runs to end, from just after
// the element name at from; checked only, not kept, unless keep. One forward
// scan, by character classes: the scans need no bound, since the tag's own
// '>' follows its content and stops each of them (only blanks lie between
// the two, and no '>' comes before).
void XMLTextReader::ReadAttributes(unsigned from, unsigned end, bool keep) {
    char* text = &m_text[0];
    const unsigned n = end;
    // A quote follows, so a non-blank comes before n.
    unsigned p = from;
    // Found while looking for the end of the previous value's tail: the next
    // '"' (n: none) and the first '=' before it (n: none).
    unsigned quoteAfter = n;
    unsigned eqAfter = n;
    for (;;) {
        while (text[p] == kBlank)
            ++p;
        unsigned eq = eqAfter;
        if (eq == n) {
            eq = Scan(text, quoteAfter < n ? quoteAfter + 1 : p, kEquals);
            if (text[eq] != '=') Fail(-1);
        }
        unsigned open;
        if (quoteAfter < n && eq < quoteAfter) {
            open = quoteAfter;
        } else {
            open = Scan(text, eq + 1, kQuote);
            if (text[open] != '"') Fail(-1);
        }
        unsigned close = open + 1;
        bool reference = false;
        for (;;) {
            close = Scan(text, close, kQuote | kAmpersand);
            if (text[close] != '&') break;
            reference = true;
            ++close;
        }
        if (text[close] != '"') Fail(-1);
        const unsigned valueStart = open + 1;
        const unsigned valueLength = close - valueStart;
        // Filled in place: a record built aside and copied in would be
        // stored piecewise and read back whole, which stalls the processor.
        Attribute discarded;
        Attribute& a = keep ? m_attributes.Add() : discarded;
        a.name.offset = p;
        a.name.length =
            static_cast<unsigned>(trim_right(text, static_cast<int>(p), static_cast<int>(eq))) - p;
        a.value.offset = valueStart;
        a.value.length = reference ? DecodeValue(text + valueStart, valueLength, text + valueStart)
                                   : valueLength;
        // The value that ends at the content's last '"' is the last attribute.
        // Decoding only wrote before close, so no '>' it made is scanned.
        eqAfter = n;
        quoteAfter = close + 1;
        for (;;) {
            quoteAfter = Scan(text, quoteAfter, kQuote | kEquals);
            if (text[quoteAfter] != '=') break;
            if (eqAfter == n) eqAfter = quoteAfter;
            ++quoteAfter;
        }
        if (text[quoteAfter] != '"') break;
        p = close + 1;
    }
}

// The element objects of the document with the links the tags give them: a
// new element becomes the first child of the previous element when that one's
// name is the innermost open name, otherwise its next sibling; after an end
// tag the previous element is the latest element of the name it closed.
void XMLTextReader::BuildElements() {
    m_elements.reserve(m_nodes.Size());
    for (size_t node = 0; node < m_nodes.Size(); ++node) {
        const Node& n = m_nodes[node];
        XMLElement* e = XMLElement::CreateNewElement(m_text.data() + n.name.offset, n.name.length);
        const Span value = n.Value();
        if (value.length) e->SetValue(m_text.data() + value.offset, value.length);
        for (unsigned i = 0; i < n.AttributeCount(); ++i) {
            const Attribute& a = m_attributes[n.first + i];
            e->InsertNewAttribute(m_text.data() + a.name.offset, a.name.length,
                                  m_text.data() + a.value.offset, a.value.length);
        }
        e->m_cursorStarted = n.cursor > 0;
        e->m_cursor = n.cursor > 0 ? n.cursor - 1 : 0;
        InsertNewElement(e);
    }

    auto nameOf = [this](unsigned node) {
        return std::string_view(m_text.data() + m_nodes[node].name.offset,
                                m_nodes[node].name.length);
    };
    std::unordered_map<std::string_view, unsigned> latest;
    std::vector<unsigned> open;
    XMLElement* previous = nullptr;
    for (unsigned node = 0; node < m_nodes.Size(); ++node) {
        XMLElement* e = m_elements[node];
        if (previous && !open.empty()) {
            if (previous->m_name == nameOf(open.back()))
                previous->SetFirstChild(e);
            else
                previous->SetNextSibling(e);
        }
        previous = e;
        latest[nameOf(node)] = node;
        if (!m_nodes[node].closesItself) open.push_back(node);
        for (unsigned i = 0; i < m_nodes[node].endTagsAfter; ++i) {
            previous = m_elements[latest[nameOf(open.back())]];
            open.pop_back();
        }
    }
}

XMLElement* XMLTextReader::GetRoot() {
    if (m_nodes.Empty()) return nullptr;
    if (m_elements.empty()) BuildElements();
    return m_elements.front();
}

XMLTextReader::Node* XMLTextReader::Current() {
    return m_state == kOnElement || m_state == kOnAttribute ? m_current : nullptr;
}

bool XMLTextReader::Read() {
    switch (m_state) {
    case kBefore:
        if (m_nodes.Empty()) {
            m_state = kAfter;
            return false;
        }
        m_cursor = 0;
        m_current = &m_nodes[0];
        m_state = kOnElement;
        return true;
    case kOnElement:
    case kOnAttribute:
        if (m_cursor + 1 < m_nodes.Size()) {
            ++m_cursor;
            m_current = &m_nodes[m_cursor];
            m_state = kOnElement;
            return true;
        }
        m_state = kAfter;
        return false;
    default:
        return false;
    }
}

// The element's one-pass attribute cursor: 0 before the first move, i on
// attribute i - 1, AttributeCount() + 1 once past the last, where it stays.
bool XMLTextReader::MoveToNextAttribute() {
    Node* n = Current();
    if (!n || n->AttributeCount() == 0) return false;
    m_state = kOnAttribute;
    if (n->cursor <= n->AttributeCount()) ++n->cursor;
    return n->cursor <= n->AttributeCount();
}

const std::string XMLTextReader::Name() {
    Node* n = Current();
    if (!n) return std::string();
    if (m_state == kOnElement) return Text(n->name);
    if (n->cursor == 0 || n->cursor > n->AttributeCount()) return std::string();
    return Text(m_attributes[n->first + n->cursor - 1].name);
}

const std::string XMLTextReader::Value() {
    Node* n = Current();
    if (!n) return std::string();
    if (m_state == kOnElement) return Text(n->Value());
    if (n->cursor == 0 || n->cursor > n->AttributeCount()) return std::string();
    return Text(m_attributes[n->first + n->cursor - 1].value);
}

bool XMLTextReader::HasAttributes() {
    Node* n = Current();
    return n && n->AttributeCount() > 0;
}
