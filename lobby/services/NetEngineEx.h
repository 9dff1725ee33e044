// The lobby's connection: every received frame becomes a message object in
// the store's received queue, on the connection's worker thread. Packets are
// first turned back into XML text, so everything above sees text only.
#pragma once

#include "LobbyProtocol.h"
#include "Loomwire.h"

#include <atomic>

class CNetEngineEx : public CThreadEngine {
public:
    CNetEngineEx();
    // Closes the connection first, so that no callback reaches a half
    // destroyed object.
    ~CNetEngineEx() override;

    // Worker thread. Parses the text into the store's queue; a text that
    // cannot be parsed counts as an error. Frees the text.
    void OnReceive(char* text, int length) override;
    // Worker thread. Translates the packet into XML text and hands it to
    // the store as a packet's text; a packet that cannot be translated is
    // dropped. Frees the data.
    void OnReceiveBinary(unsigned char* data, int length) override;
    // Worker thread. Marks the connection lost.
    void OnError(int code) override;

    // 1 until the first error or unreadable text. The login reads it and
    // sets it back to 1; the lobby windows read and clear it.
    std::atomic<int> m_alive{1};

private:
    // Parses the text in the form it arrived into the store's queue; a text
    // that cannot be parsed counts as an error. Frees the text.
    void Deliver(char* text, int length, ReceivedForm form);
};
