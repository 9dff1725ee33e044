// Writes one request document: GameMessage with its game word, Message with
// name (and type "Request" when asked), then body elements that are all
// children of Message. Used by the request builders only.
#pragma once

#include "Loomreader.h"

#include <initializer_list>
#include <string>
#include <utility>

class GameRequestWriter {
public:
    using Attribute = std::pair<const char*, std::string>;

    GameRequestWriter(const char* game, const char* name, bool typed) {
        writer_.WriteStartElement("GameMessage");
        writer_.WriteAttributeString("game", game);
        writer_.WriteStartElement("Message");
        writer_.WriteAttributeString("name", name);
        if (typed) writer_.WriteAttributeString("type", "Request");
    }

    // One body element with its attributes in order, closed at once.
    void Element(const char* name, std::initializer_list<Attribute> attributes) {
        writer_.WriteStartElement(name);
        for (const Attribute& a : attributes) writer_.WriteAttributeString(a.first, a.second);
        writer_.WriteEndElement();
    }

    // The text (caller frees it with delete[]) and its length; null and 0
    // when it does not fit the writer.
    unsigned char* Finish(unsigned* length) {
        writer_.WriteEndElement(); // Message
        writer_.WriteEndElement(); // GameMessage
        unsigned n = 0;
        unsigned char* text = writer_.GetXmlData(&n);
        if (length) *length = text ? n : 0;
        return text;
    }

private:
    XMLTextWriter writer_;
};
