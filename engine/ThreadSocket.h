// The engine's socket: forwards the worker's events to its engine while
// attached. Each hook holds the socket's lock for the whole call, so clearing
// the engine pointer under that lock waits for a callback in progress and
// guarantees that none follows.
#pragma once

#include "BufferedSocket.h"

class CThreadEngine;

class CThreadSocket : public BufferedSocketTcpAdaptor {
public:
    explicit CThreadSocket(CThreadEngine* engine);

    void ConnectTo(const std::string& host, unsigned short port);
    // Detach, then Disconnect or Stop: after either the socket is the
    // worker's to destroy.
    void Detach();
    void DetachAndStop();

protected:
    void OnConnected() override;
    void OnReadable() override;
    void OnSocketError(int code) override;
    void OnClosed() override;
    void OnSending() override;

private:
    void ClearEngine();

    CThreadEngine* m_engine;
    CriticalSection m_lock;
};
