// The text the XML writer gives a message of one body element: the form a
// program's own text of that message has, to hold a received packet's text
// against.
#pragma once

#include "Loomreader.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testtext {

// GameMessage game, Message name with type "Request", one body element with
// the attributes in order; "" when the writer gives no text.
inline std::string
WrittenMessage(const std::string& game, const std::string& name, const std::string& body,
               const std::vector<std::pair<std::string, std::string>>& attributes) {
    XMLTextWriter w;
    w.WriteStartElement("GameMessage");
    w.WriteAttributeString("game", game);
    w.WriteStartElement("Message");
    w.WriteAttributeString("name", name);
    w.WriteAttributeString("type", "Request");
    w.WriteStartElement(body);
    for (const auto& attribute : attributes)
        w.WriteAttributeString(attribute.first, attribute.second);
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndElement();
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> written(w.GetXmlData(&length));
    return written ? std::string(reinterpret_cast<char*>(written.get()), length) : std::string();
}

} // namespace testtext
