// The card-game client's connection to its game server: a CThreadEngine that
// hands every received message to its game context as XML text (a packet is
// turned back into text first) and keeps an alive flag for the table's
// keep-alive check.
//
// Threads: the receive and error events run on the connection's worker
// thread; IsAlive and ClearAlive on the user-interface thread.
#pragma once

#include "Loomwire.h"

#include <atomic>

class CGameContext;

class CNetEngineEx : public CThreadEngine {
public:
    explicit CNetEngineEx(CGameContext* context);
    ~CNetEngineEx() override;

    void OnReceive(char* text, int length) override;
    void OnReceiveBinary(unsigned char* data, int length) override;
    void OnError(int code) override;

    // 1 from construction until a socket error or ClearAlive.
    int IsAlive() const { return m_alive.load(); }
    void ClearAlive() { m_alive = 0; }
    // 1 until the first message from the game server has arrived, then 0.
    int GetFirstPacket() const { return m_firstPacket.load() ? 1 : 0; }

private:
    CGameContext* m_context; // not owned; outlives the engine
    std::atomic<bool> m_firstPacket{true};
    std::atomic<int> m_alive{1};
};
