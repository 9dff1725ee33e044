#include "Loomreader.h"

#include <cstring>

namespace {
// The first length characters of text, ending at a NUL among them.
std::string TakeUpTo(const char* text, unsigned length) {
    if (!text) return std::string();
    const void* nul = std::memchr(text, '\0', length);
    size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length;
    return std::string(text, n);
}
} // namespace

const char* XMLReadError::what() const noexcept {
    return code_ == 0 ? "XML text ends with elements still open" : "malformed XML text";
}

XMLAttribute::XMLAttribute(const std::string& name, const std::string& value)
    : name_(name), value_(value) {}

XMLAttribute::~XMLAttribute() = default;

XMLAttribute* XMLAttribute::CreateNewAttribute(const std::string& name, const std::string& value) {
    return new XMLAttribute(name, value);
}

XMLElement::XMLElement(const std::string& name) : name_(name) {}

XMLElement::~XMLElement() {
    for (XMLAttribute* a : attributes_) delete a;
}

void XMLElement::SetValue(const char* text, unsigned length) { value_ = TakeUpTo(text, length); }

std::string XMLElement::GetAttribute(const std::string& name) {
    for (XMLAttribute* a : attributes_)
        if (a->name_ == name) return a->value_;
    return std::string();
}

XMLElement* XMLElement::CreateNewElement(const char* name, unsigned length) {
    return new XMLElement(TakeUpTo(name, length));
}

void XMLElement::InsertNewAttribute(const char* name, unsigned nameLength, const char* value,
                                    unsigned valueLength) {
    attributes_.push_back(
        XMLAttribute::CreateNewAttribute(TakeUpTo(name, nameLength), TakeUpTo(value, valueLength)));
}

XMLAttribute* XMLElement::GetCurrentAttribute() {
    if (!cursorStarted_ || cursor_ >= attributes_.size()) return nullptr;
    return attributes_[cursor_];
}

bool XMLElement::MoveToNextAttribute() {
    if (attributes_.empty()) return false;
    if (!cursorStarted_) {
        cursorStarted_ = true;
        cursor_ = 0;
        return true;
    }
    if (cursor_ < attributes_.size()) ++cursor_;
    return cursor_ < attributes_.size();
}
