// Helpers of the parser tests: received texts and their parsing.
#pragma once

#include "LobbyMessages.h"
#include "LobbyProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lobbytest {

// <GameMessage game=".."><Message name=".." type="Request">body</Message></GameMessage>
inline std::string Reply(const std::string& game, const std::string& name,
                         const std::string& body) {
    // An empty body gives a self-closing Message element. The arguments go in unescaped, so the
    // caller must pass text that is already valid XML.
    std::string text =
        "<GameMessage game=\"" + game + "\"><Message name=\"" + name + "\" type=\"Request\"";
    if (body.empty()) return text + "/></GameMessage>";
    return text + ">" + body + "</Message></GameMessage>";
}

inline std::unique_ptr<CMessage> ParseText(const std::string& text) {
    // The parser lasts only for this call, while the message it returns passes to the caller's
    // pointer.
    CLobbyProtocol protocol;
    return std::unique_ptr<CMessage>(protocol.Parse(text.c_str(), static_cast<int>(text.size())));
}

// Parses and checks the type code; null when the type differs.
template <class T> std::unique_ptr<T> ParseAs(const std::string& text, int expectedType) {
    std::unique_ptr<CMessage> m = ParseText(text);
    if (!m) {
        ADD_FAILURE() << "no message for " << text;
        return nullptr;
    }
    if (m->type != expectedType) {
        ADD_FAILURE() << "type " << m->type << " instead of " << expectedType;
        return nullptr;
    }
    // A matching type code does not prove the class, so the cast is checked separately. Until then
    // m still owns the message and frees it on each early return.
    T* typed = dynamic_cast<T*>(m.get());
    if (!typed) {
        ADD_FAILURE() << "wrong class for type " << expectedType;
        return nullptr;
    }
    // Ownership moves only after every check has passed; without the release, two pointers would
    // delete the same message.
    m.release();
    return std::unique_ptr<T>(typed);
}

} // namespace lobbytest
