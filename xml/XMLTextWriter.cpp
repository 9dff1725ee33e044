#include "Loomreader.h"

#include <cstring>

namespace {
const unsigned kBufferSize = XMLTextWriter::kMaxTextLength + 1;
}

XMLTextWriter::XMLTextWriter() = default;

XMLTextWriter::~XMLTextWriter() {
    for (XMLElement* e : elements_) delete e;
}

void XMLTextWriter::WriteStartElement(std::string name) {
    XMLElement* e = XMLElement::CreateNewElement(name.c_str(), static_cast<unsigned>(name.size()));
    elements_.push_back(e);
    parents_.push_back(open_.empty() ? nullptr : open_.back());
    open_.push_back(e);
}

void XMLTextWriter::WriteAttributeString(const std::string& name, const std::string& value) {
    if (open_.empty()) return;
    open_.back()->InsertNewAttribute(name.c_str(), static_cast<unsigned>(name.size()),
                                     value.c_str(), static_cast<unsigned>(value.size()));
}

void XMLTextWriter::WriteEndElement() {
    if (open_.empty()) return;
    // Closed before anything was started inside it: written as <name .../>.
    if (open_.back() == elements_.back()) open_.back()->SetLeaf(true);
    open_.pop_back();
}

bool XMLTextWriter::WriteStringToCharArray(const std::string& text, char* buffer,
                                           unsigned& position) {
    if (text.size() > kMaxTextLength - position) return false;
    std::memcpy(buffer + position, text.data(), text.size());
    position += static_cast<unsigned>(text.size());
    return true;
}

bool XMLTextWriter::WriteEscapedValue(const std::string& value, char* buffer,
                                      unsigned& position) {
    for (char c : value) {
        const char* ref = nullptr;
        switch (c) {
        case '"': ref = "&quot;"; break;
        case '<': ref = "&lt;"; break;
        case '>': ref = "&gt;"; break;
        default: break;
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
    std::vector<XMLElement*> pending;
    bool fits = true;

    auto put = [&](const std::string& s) { fits = fits && WriteStringToCharArray(s, buffer, pos); };
    auto closePending = [&] {
        put("</" + pending.back()->name_ + ">");
        pending.pop_back();
    };

    for (size_t i = 0; i < elements_.size() && fits; ++i) {
        XMLElement* e = elements_[i];
        while (!pending.empty() && pending.back() != parents_[i] && fits) closePending();
        put("<" + e->name_);
        for (XMLAttribute* a : e->attributes_) {
            put(" " + a->Name() + "=\"");
            fits = fits && WriteEscapedValue(a->Value(), buffer, pos);
            put("\"");
        }
        if (e->leaf_) {
            put("/>");
        } else {
            put(">");
            pending.push_back(e);
        }
    }
    while (!pending.empty() && fits) closePending();

    if (!fits) {
        delete[] text;
        if (length) *length = 0;
        return nullptr;
    }
    buffer[pos] = '\0';
    if (length) *length = pos;
    return text;
}
