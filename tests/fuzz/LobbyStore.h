// The lobby's store as the lobby has it once started: the installed
// "Msg.ini" loaded into the message-id table. A received text goes through
// the store's receive path and the queued message is taken and freed, as the
// lobby's window does.
#pragma once

#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyStartup.h"

namespace fuzzinput {

inline void StartLobbyStore() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    lobbystartup::LoadMessages(VESK_LOBBY_DATA_DIR "/");
    if (CLobbyData::Instance()->m_msgTable.empty()) __builtin_trap();
}

// The receive path of the lobby's connection: parse and queue, where a text
// the reader rejects is absorbed; then the queued entry is taken and freed.
inline void ReceiveInLobby(const char* text, int length) {
    CLobbyData* store = CLobbyData::Instance();
    try {
        store->PushReceived(text, length);
    } catch (...) {
        return;
    }
    delete store->PopMessage();
}

} // namespace fuzzinput
