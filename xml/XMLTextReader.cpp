#include "Loomreader.h"

#include <cstring>

namespace {
const char kBlank = ' ';

[[noreturn]] void Fail(int code) { throw XMLReadError(code); }

// Attribute values carry '"', '<' and '>' as references (see the header);
// everything else stays as written.
std::string DecodeValue(const char* text, int length) {
    std::string out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        if (text[i] == '&') {
            static const struct {
                const char* ref;
                char c;
            } refs[] = {{"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
            bool matched = false;
            for (const auto& r : refs) {
                int n = static_cast<int>(std::strlen(r.ref));
                if (n <= length - i && std::memcmp(text + i, r.ref, n) == 0) {
                    out += r.c;
                    i += n - 1;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        out += text[i];
    }
    return out;
}
} // namespace

XMLTextReader::XMLTextReader() = default;

XMLTextReader::~XMLTextReader() { Clear(); }

void XMLTextReader::Clear() {
    for (XMLElement* e : elements_) delete e;
    elements_.clear();
    openNames_.clear();
    root_ = nullptr;
    cursor_ = 0;
    state_ = kAfter;
}

int XMLTextReader::find_first_of(const char* text, char c, int start, int count) {
    for (int i = start; i < start + count; ++i)
        if (text[i] == c) return i;
    return -1;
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
    while (start < end && text[start] == kBlank) ++start;
    return start;
}

// One past the last non-blank position in [start, end), or start.
int XMLTextReader::trim_right(const char* text, int start, int end) {
    while (end > start && text[end - 1] == kBlank) --end;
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

void XMLTextReader::Parse(const char* text, int length) {
    if (!text || length <= 0) return;
    if (std::memchr(text, '\0', length)) Fail(-1);

    XMLElement* previous = nullptr;
    int pos = 0;
    for (;;) {
        int lt = find_first_of(text, '<', pos, length - pos);
        int gt = find_first_of(text, '>', pos, length - pos);
        if (lt < 0 || gt < 0 || gt < lt) Fail(-1);

        const int cb = trim_left(text, lt + 1, gt); // content [cb, ce)
        const int ce = trim_right(text, cb, gt);
        const int clen = ce - cb;
        const char* c = text + cb;

        if (clen > 0 && c[0] == '?') {
            // declaration or processing instruction: skipped
        } else if (clen > 0 && c[0] == '/') {
            if (openNames_.empty()) Fail(-1);
            std::string name = openNames_.back();
            openNames_.pop_back();
            previous = nullptr;
            for (size_t i = elements_.size(); i-- > 0;) {
                if (elements_[i]->name_ == name) {
                    previous = elements_[i];
                    break;
                }
            }
        } else {
            const bool hasQuote = find_first_of(c, '"', 0, clen) >= 0;
            const int slash = find_first_of(c, '/', 0, clen);
            const int blank = find_first_of(c, kBlank, 0, clen);
            XMLElement* element;
            if (hasQuote) {
                if (blank < 0) Fail(-1);
                element = XMLElement::CreateNewElement(c, blank);
                // Attributes, from just after the name.
                const int lastQuote = find_last_of(c, '"', 0, clen);
                int p = blank;
                for (;;) {
                    p = trim_left(c, p, clen);
                    int eq = find_first_of(c, '=', p, clen - p);
                    int open = eq < 0 ? -1 : find_first_of(c, '"', eq + 1, clen - eq - 1);
                    int close = open < 0 ? -1 : find_first_of(c, '"', open + 1, clen - open - 1);
                    if (close < 0) {
                        delete element;
                        Fail(-1);
                    }
                    int nameEnd = trim_right(c, p, eq);
                    std::string value = DecodeValue(c + open + 1, close - open - 1);
                    element->InsertNewAttribute(c + p, nameEnd - p, value.data(),
                                                static_cast<unsigned>(value.size()));
                    if (close == lastQuote) break;
                    p = close + 1;
                }
            } else if (slash < 0) {
                element = XMLElement::CreateNewElement(c, clen);
                // Text up to the next '<', when it does not follow at once.
                int next = find_first_of(text, '<', gt + 1, length - gt - 1);
                if (next > gt + 1) element->SetValue(text + gt + 1, next - gt - 1);
            } else {
                int nameEnd;
                if (blank >= 0 && blank < slash) nameEnd = blank;
                else if (blank >= 0) Fail(-1);
                else nameEnd = slash;
                element = XMLElement::CreateNewElement(c, nameEnd);
            }

            InsertNewElement(element);
            if (previous && !openNames_.empty()) {
                if (previous->name_ == openNames_.back()) previous->SetFirstChild(element);
                else previous->SetNextSibling(element);
            }
            previous = element;
            if (!(clen > 0 && c[clen - 1] == '/')) openNames_.push_back(element->name_);
        }

        if (gt == length - 1) break;
        pos = gt + 1;
    }

    if (!openNames_.empty()) Fail(0);
    root_ = elements_.empty() ? nullptr : elements_.front();
    cursor_ = 0;
    state_ = kBefore;
}

XMLElement* XMLTextReader::Current() const {
    if ((state_ == kOnElement || state_ == kOnAttribute) && cursor_ < elements_.size())
        return elements_[cursor_];
    return nullptr;
}

bool XMLTextReader::Read() {
    switch (state_) {
    case kBefore:
        if (elements_.empty()) {
            state_ = kAfter;
            return false;
        }
        cursor_ = 0;
        state_ = kOnElement;
        return true;
    case kOnElement:
    case kOnAttribute:
        if (cursor_ + 1 < elements_.size()) {
            ++cursor_;
            state_ = kOnElement;
            return true;
        }
        state_ = kAfter;
        return false;
    default:
        return false;
    }
}

bool XMLTextReader::MoveToNextAttribute() {
    XMLElement* e = Current();
    if (!e || !e->HasAttributes()) return false;
    state_ = kOnAttribute;
    return e->MoveToNextAttribute();
}

const std::string XMLTextReader::Name() {
    XMLElement* e = Current();
    if (!e) return std::string();
    if (state_ == kOnElement) return e->name_;
    XMLAttribute* a = e->GetCurrentAttribute();
    return a ? a->Name() : std::string();
}

const std::string XMLTextReader::Value() {
    XMLElement* e = Current();
    if (!e) return std::string();
    if (state_ == kOnElement) return e->value_;
    XMLAttribute* a = e->GetCurrentAttribute();
    return a ? a->Value() : std::string();
}

bool XMLTextReader::HasAttributes() {
    XMLElement* e = Current();
    return e && e->HasAttributes();
}
