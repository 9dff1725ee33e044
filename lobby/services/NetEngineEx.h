// The lobby's connection: every received frame becomes a message object in
// the store's received queue, on the connection's worker thread. Packets are
// first turned back into XML text, so everything above sees text only.
#pragma once

#include "AnswerWatch.h"
#include "LobbyProtocol.h"
#include "Loomwire.h"

#include <atomic>
#include <cstdint>
#include <string>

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
    // Worker thread. Marks the connection lost; while a room connection is
    // still being made, tries its second address first (see ConnectRoom).
    void OnError(int code) override;
    // Worker thread. A room connection whose attempt timed out goes on as
    // OnError does.
    void OnConnect() override;

    // A room connection: connects to host and port and, when that attempt
    // fails (refused or timed out) and altHost is not "0" or empty, once to
    // altHost and altPort. When no attempt succeeds the alive flag drops to
    // 0. Frames sent before the connection is up go out on whichever
    // attempt succeeds. Any thread; call it once, before anything else.
    void ConnectRoom(const std::string& host, short port, const std::string& altHost,
                     short altPort);

    // 1 until the first error or unreadable text. The login reads it and
    // sets it back to 1; the lobby windows read and clear it.
    std::atomic<int> m_alive{1};
    // The connection was made (it may be lost since), and when
    // (GetTickCount).
    std::atomic<bool> m_connected{false};
    std::atomic<uint32_t> m_connectedAt{0};
    // Armed by the requests that the server always answers (see
    // CLobbyData::SendRequestOnLobby); their replies settle them, a dropped
    // answer packet too, and every frame received restarts its clock.
    CAnswerWatch m_answerWatch;

private:
    // Parses the text in the form it arrived into the store's queue; a text
    // that cannot be parsed counts as an error. Frees the text.
    void Deliver(char* text, int length, ReceivedForm form);

    // A failed attempt of a room connection: the second address when it has
    // one left, else the connection is lost.
    void AttemptFailed();

    // Set by ConnectRoom before its first attempt; read by the worker only.
    // A room connection's messages go to the store's room queue.
    bool m_room = false;
    std::string m_altHost;
    short m_altPort = 0;
};
