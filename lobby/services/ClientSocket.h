// CClientSocket: a blocking TCP client whose receive side is polled by its
// worker thread (a zero time-out select per period).
//
// Threads: CreateSocket, Connect and Send from one thread (the connect
// thread); Run, OnReceive and OnSocketError on the worker; Close on the
// worker's end and in the destructor.
#pragma once

#include "CirSecLock.h"
#include "DThread.h"

#include <atomic>
#include <string>

class CClientSocket : public CDThread {
public:
    CClientSocket();
    ~CClientSocket() override;

    // One poll of the socket.
    void Run() override;
    void OnThreadEnd() override { Close(); }
    void OnThreadStart() override { ResetTimeout(); }

    // Received bytes, on the worker.
    virtual void OnReceive(const char* bytes, int count) {}
    // The worker stopped on an error: 3 select failed, 2 the socket is in
    // error, 1 the peer closed, 0 a receive failed. (Named apart from the
    // download's error event, which a class deriving from both overrides.)
    virtual void OnSocketError(int code) {}
    // A poll that found nothing to read, on the worker.
    virtual void OnQuiet() {}

    // How long a connect may take.
    static const DWORD kConnectLimit = 21000;

    int CreateSocket();
    // Connects, waiting at most kConnectLimit; AbandonConnect from another
    // thread ends the wait within a few milliseconds, failed.
    int Connect(const char* host, int port);
    void AbandonConnect() { m_abandon = true; }
    void AllowConnect() { m_abandon = false; }
    int Send(const char* bytes, int count);
    void Close();
    void ResetTimeout();
    void Stop() { CDThread::Stop(); }

protected:
    std::string m_host;
    int m_port;
    int m_connected;

private:
    bool ConnectWithin(SOCKET s, const sockaddr_in& address);

    char* m_buffer; // 8,192 bytes
    fd_set m_readSet;
    fd_set m_errorSet;
    timeval m_timeout;
    SOCKET m_socket;
    bool m_started; // WSAStartup succeeded
    std::atomic<bool> m_abandon;
    CCirSecLock m_socketLock; // guards m_socket
};
