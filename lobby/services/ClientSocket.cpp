/*
 * Opens a TCP connection and hands what arrives on it to virtual handlers. CreateSocket comes
 * first, then Connect, then Start of the inherited worker, whose loop calls Run to poll the socket
 * once per period. Send and the worker share m_socket, which m_socketLock guards. An error or the
 * peer's close stops the worker, and the worker's end closes the socket.
 */
#include "ClientSocket.h"

#include "AutoLock.h"
#include "WinsockStartup.h"

namespace {
const int kBufferSize = 8192;
}

CClientSocket::CClientSocket()
    : m_port(0), m_connected(0), m_buffer(new char[kBufferSize]), m_socket(INVALID_SOCKET),
      m_started(false), m_abandon(false) {
    m_started = WinsockStartup::Acquire() == 0;
    m_timeout.tv_sec = 0;
    m_timeout.tv_usec = 0;
    FD_ZERO(&m_readSet);
    FD_ZERO(&m_errorSet);
}

// The worker reads into m_buffer and calls the handlers, so it has to end before the buffer is
// freed. Release pairs with an Acquire that returned 0.
CClientSocket::~CClientSocket() {
    CDThread::Stop();
    Join();
    Close();
    delete[] m_buffer;
    if (m_started) WinsockStartup::Release();
}

void CClientSocket::ResetTimeout() {
    m_timeout.tv_sec = 0;
    m_timeout.tv_usec = 0;
}

int CClientSocket::CreateSocket() {
    Close();
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return 0;
    CAutoLock hold(&m_socketLock);
    m_socket = s;
    return 1;
}

int CClientSocket::Connect(const char* host, int port) {
    // Just the handle is copied under the lock: a connect may take 21 seconds, and holding the
    // lock that long would block Send and Close.
    SOCKET s;
    {
        CAutoLock hold(&m_socketLock);
        s = m_socket;
    }
    if (s == INVALID_SOCKET || !host) return 0;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr(host);
    address.sin_port = htons(static_cast<u_short>(port));
    if (!ConnectWithin(s, address)) return 0;
    m_host = host;
    m_port = port;
    m_connected = 1;
    return 1;
}

bool CClientSocket::ConnectWithin(SOCKET s, const sockaddr_in& address) {
    // Connect without blocking and look at it in short steps, so that a
    // cancel needs not wait for the system's own connect time-out.
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return false;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK)
        return false;
    const DWORD start = GetTickCount();
    for (;;) {
        if (m_abandon) return false;
        // select overwrites both sets, so they are built afresh for each step of 20 ms.
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval step = {0, 20000};
        const int ready = select(0, nullptr, &writable, &failed, &step);
        if (ready == SOCKET_ERROR || FD_ISSET(s, &failed)) return false;
        if (ready > 0 && FD_ISSET(s, &writable)) break;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        if (GetTickCount() - start >= kConnectLimit) return false;
    }
    int error = 0;
    int size = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0)
        return false;
    // The request goes out with one blocking send.
    u_long blocking = 0;
    return ioctlsocket(s, FIONBIO, &blocking) == 0;
}

int CClientSocket::Send(const char* bytes, int count) {
    CAutoLock hold(&m_socketLock);
    // Without a connection the result is -1, the same value as a failed send.
    if (!m_connected || m_socket == INVALID_SOCKET) return -1;
    return send(m_socket, bytes, count, 0);
}

void CClientSocket::Close() {
    CAutoLock hold(&m_socketLock);
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    m_connected = 0;
}

void CClientSocket::Run() {
    SOCKET s;
    {
        CAutoLock hold(&m_socketLock);
        s = m_socket;
    }
    if (s == INVALID_SOCKET) return;
    FD_ZERO(&m_readSet);
    FD_ZERO(&m_errorSet);
    FD_SET(s, &m_readSet);
    FD_SET(s, &m_errorSet);
    const int ready = select(0, &m_readSet, nullptr, &m_errorSet, &m_timeout);
    if (ready == SOCKET_ERROR) {
        OutputDebugStringA("接收错误");
        // Stop just sets the event: this Run still finishes, so the handler is called before
        // OnThreadEnd closes the socket.
        CDThread::Stop();
        OnSocketError(3);
    } else if (ready > 0 && FD_ISSET(s, &m_errorSet)) {
        OutputDebugStringA("连接被终止");
        m_connected = 0;
        CDThread::Stop();
        OnSocketError(2);
    } else if (ready > 0 && FD_ISSET(s, &m_readSet)) {
        // Takes at most 8,192 bytes; more waits for the next poll. The handler gets no terminating
        // zero, and the buffer is reused, so it must take what it needs before returning.
        const int count = recv(s, m_buffer, kBufferSize, 0);
        if (count == 0) {
            OutputDebugStringA("连接被终止2");
            m_connected = 0;
            CDThread::Stop();
            OnSocketError(1);
        } else if (count < 0) {
            OutputDebugStringA("接收错误2,对端用户关闭");
            m_connected = 0;
            CDThread::Stop();
            OnSocketError(0);
        } else {
            OnReceive(m_buffer, count);
        }
    } else if (ready == 0) {
        OnQuiet();
    }
}
