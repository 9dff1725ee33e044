// One TCP socket handle over WinSock 2.2. Every failed WinSock call raises
// SocketException with that call's error code.
//
// Threads: the handle may be closed by one thread (an owner stopping a
// connection) while another (the connection's worker) uses it. Each call on
// the handle runs under a lock of its own, and Close takes the handle and
// leaves INVALID_SOCKET in one step under that lock, so the handle is closed
// exactly once and never used after its close (Windows reuses handle values,
// so a late call could otherwise reach another connection's new socket). Every
// call under the lock is short: the socket is non-blocking once connecting,
// and waits are of 1 ms. WaitForData waits longer, outside the lock.
#pragma once

#include "Lock.h"

#include <atomic>
#include <string>

class Socket {
public:
    // Flag bits of Wait.
    enum { kWaitConnect = 1, kWaitRead = 2, kWaitWrite = 4 };

    Socket();
    // Does not close the socket: its owner does.
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Type 0: a stream socket (any open socket is closed first), holding one
    // WinSock start-up reference until Close. Other types: nothing.
    virtual void Create(int type);
    // Starts a connect to a dotted address or a host name; on a non-blocking
    // socket it returns while the connect is under way.
    virtual void Connect(const std::string& host, unsigned short port);
    // The same on the socket already open, never on a new one: closed
    // meanwhile by another thread, it raises WSAENOTSOCK. A connect attempt
    // that made its socket non-blocking uses this, so that a close coming
    // between the two never leaves it connecting on a new, blocking socket
    // (which would hold the handle lock for as long as the connect takes).
    void ConnectOpen(const std::string& host, unsigned short port);
    // Switches the socket to non-blocking mode. Virtual so that a test can
    // hold a connect attempt between this step and the next.
    virtual void SetNonBlocking();
    // Sends the whole buffer, waiting out full send buffers in 1 ms steps.
    void SendAll(const char* data, unsigned int length);
    // The count received, 0 when the peer has closed its side.
    int Receive(char* buffer, int size);
    // Bit kWaitConnect: 1 when a connect in progress has completed, 0 when not
    // yet; a failed connect raises its error. Otherwise kWaitRead/kWaitWrite
    // as the socket is ready within the time, 0 when the time passed.
    int Wait(unsigned int milliseconds, int flags);
    // kWaitRead when data (or the peer's close) is there to read now;
    // otherwise sleeps until some comes, wake is signalled or the time
    // passes, and returns 0; 0 at once when the socket is already closed.
    // Makes the socket non-blocking.
    int WaitForData(HANDLE wake, unsigned int milliseconds);
    // Abortive close (the connection is reset, unsent data dropped), releasing
    // the start-up reference. Any thread; only the first close of a handle
    // does anything.
    void Close();

    bool IsConnected() const { return m_connected; }
    void SetConnected(bool connected) { m_connected = connected; }
    unsigned int ConnectTimeout() const { return m_connectTimeout; }
    void SetConnectTimeout(unsigned int milliseconds) { m_connectTimeout = milliseconds; }

private:
    CriticalSection m_handleLock;
    SOCKET m_handle;
    // Signalled by WinSock when data or the peer's close arrives on the
    // socket it is attached to (m_dataSocket); made on the first wait.
    WSAEVENT m_dataEvent;
    SOCKET m_dataSocket;
    std::atomic<bool> m_connected;
    std::atomic<unsigned int> m_connectTimeout;
};
