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
        m_writer.WriteStartElement("GameMessage");
        m_writer.WriteAttributeString("game", game);
        m_writer.WriteStartElement("Message");
        m_writer.WriteAttributeString("name", name);
        if (typed) m_writer.WriteAttributeString("type", "Request");
    }

    // One body element with its attributes in order, closed at once.
    void Element(const char* name, std::initializer_list<Attribute> attributes) {
        m_writer.WriteStartElement(name);
        for (const Attribute& a : attributes)
            m_writer.WriteAttributeString(a.first, a.second);
        m_writer.WriteEndElement();
    }

    // The text (caller frees it with delete[]) and its length; null and 0
    // when it does not fit the writer.
    unsigned char* Finish(unsigned* length) {
        m_writer.WriteEndElement(); // Message
        m_writer.WriteEndElement(); // GameMessage
        unsigned n = 0;
        unsigned char* text = m_writer.GetXmlData(&n);
        if (length) *length = text ? n : 0;
        return text;
    }

private:
    XMLTextWriter m_writer;
};
