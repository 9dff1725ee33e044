// Pieces of the compact packet form: reading a received packet's fields and
// writing the XML text of a received message.
#pragma once

#include <cstring>
#include <string>
#include <vector>

// Reads a received packet's fields in order from offset 3, refusing any field
// that runs past the end of the packet or exceeds the limit of its place.
class PacketFieldReader {
public:
    PacketFieldReader(const unsigned char* packet, unsigned length)
        : packet_(packet), length_(length), position_(3) {}

    // The next field's text, up to the first NUL among its bytes.
    bool Next(std::string& out, unsigned limit) {
        if (length_ - position_ < 2) return false;
        unsigned n = packet_[position_] | (packet_[position_ + 1] << 8);
        if (n > limit) return false;
        if (length_ - position_ - 2 < n) return false;
        const char* text = reinterpret_cast<const char*>(packet_ + position_ + 2);
        const void* nul = std::memchr(text, 0, n);
        out.assign(text, nul ? static_cast<const char*>(nul) - text : n);
        position_ += 2 + n;
        return true;
    }

    // The next count bytes as they are, whatever they hold; false when they
    // are not all inside the packet.
    bool Raw(std::string& out, unsigned count) {
        if (length_ - position_ < count) return false;
        out.assign(reinterpret_cast<const char*>(packet_ + position_), count);
        position_ += count;
        return true;
    }

private:
    const unsigned char* packet_;
    unsigned length_;
    unsigned position_; // never beyond length_
};

// The XML text of a received message in the form XMLTextWriter gives it (no
// declaration, no blanks between tags, an element closed before anything was
// started inside it written as <name .../>, '"', '<', '>' in values written as
// &quot; &lt; &gt;), without the writer's 9,999-character limit, so that a
// large message is not lost on its way in.
class PacketXmlText {
public:
    void Start(const char* name) {
        if (!open_.empty() && open_.back().startTagOpen) {
            text_ += '>';
            open_.back().startTagOpen = false;
        }
        text_ += '<';
        text_ += name;
        open_.push_back({name, true});
    }

    void Attribute(const char* name, const std::string& value) {
        text_ += ' ';
        text_ += name;
        text_ += "=\"";
        for (char c : value) {
            switch (c) {
            case '"': text_ += "&quot;"; break;
            case '<': text_ += "&lt;"; break;
            case '>': text_ += "&gt;"; break;
            default: text_ += c; break;
            }
        }
        text_ += '"';
    }

    void End() {
        if (open_.back().startTagOpen) {
            text_ += "/>";
        } else {
            text_ += "</";
            text_ += open_.back().name;
            text_ += '>';
        }
        open_.pop_back();
    }

    char* Release() const {
        char* result = new char[text_.size() + 1];
        std::memcpy(result, text_.c_str(), text_.size() + 1);
        return result;
    }

private:
    struct Open {
        const char* name;
        bool startTagOpen;
    };
    std::string text_;
    std::vector<Open> open_;
};
