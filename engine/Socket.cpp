/*
 * Runs one TCP stream handle that two threads may share. Calls that use the handle look at it
 * again under its lock, because Close may have taken it since the last look; host lookups, the
 * back-off Sleep and the long event wait stay outside that lock so that Close can get in. Create
 * takes a WinSock start-up reference and Close gives it back. A non-blocking connect goes through
 * Create, SetNonBlocking, ConnectOpen and Wait with kWaitConnect, after which SendAll, Receive and
 * WaitForData use the same handle.
 */
#include "Socket.h"

#include "Exception.h"
#include "WinsockStartup.h"

#include <cstring>

namespace {

[[noreturn]] void RaiseLastError() {
    throw SocketException(WSAGetLastError());
}

} // namespace

Socket::Socket()
    : m_handle(INVALID_SOCKET), m_dataEvent(WSA_INVALID_EVENT), m_dataSocket(INVALID_SOCKET),
      m_connected(false), m_connectTimeout(0) {}

Socket::~Socket() {
    if (m_dataEvent != WSA_INVALID_EVENT) WSACloseEvent(m_dataEvent);
}

void Socket::Create(int type) {
    if (type != 0) return;
    Close();
    const int started = WinsockStartup::Acquire();
    if (started != 0) throw SocketException(started);
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) {
        const int code = WSAGetLastError();
        // No handle exists yet for Close to find, so the reference taken above must be given back
        // here.
        WinsockStartup::Release();
        throw SocketException(code);
    }
    LockBase<CriticalSection> guard(&m_handleLock);
    m_handle = s;
}

void Socket::Connect(const std::string& host, unsigned short port) {
    bool open;
    {
        LockBase<CriticalSection> guard(&m_handleLock);
        open = m_handle != INVALID_SOCKET;
    }
    if (!open) Create(0);
    ConnectOpen(host, port);
}

void Socket::ConnectOpen(const std::string& host, unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = inet_addr(host.c_str());
    if (address.sin_addr.s_addr == INADDR_NONE && host != "255.255.255.255") {
        // Not a dotted address: look the name up (outside the handle lock, as
        // a lookup may take long).
        const hostent* entry = gethostbyname(host.c_str());
        if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) RaiseLastError();
        std::memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);
    }

    LockBase<CriticalSection> guard(&m_handleLock);
    // Checked again because the handle may have been closed during the lookup.
    if (m_handle == INVALID_SOCKET) throw SocketException(WSAENOTSOCK);
    if (connect(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int code = WSAGetLastError();
        // On a non-blocking socket this code means the connect is under way; Wait with
        // kWaitConnect tells how it ended.
        if (code != WSAEWOULDBLOCK) throw SocketException(code);
    }
}

void Socket::SetNonBlocking() {
    LockBase<CriticalSection> guard(&m_handleLock);
    if (m_handle == INVALID_SOCKET) throw SocketException(WSAENOTSOCK);
    u_long on = 1;
    if (ioctlsocket(m_handle, FIONBIO, &on) != 0) RaiseLastError();
}

int Socket::Wait(unsigned int milliseconds, int flags) {
    timeval time;
    // Splits the time into whole seconds and microseconds: 1500 ms becomes 1 s and 500,000 us.
    time.tv_sec = static_cast<long>(milliseconds / 1000);
    time.tv_usec = static_cast<long>((milliseconds % 1000) * 1000);
    fd_set readSet, writeSet, errorSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&errorSet);

    LockBase<CriticalSection> guard(&m_handleLock);
    if (m_handle == INVALID_SOCKET) throw SocketException(WSAENOTSOCK);
    // This bit takes precedence: read and write flags passed with it are ignored.
    if (flags & kWaitConnect) {
        FD_SET(m_handle, &writeSet);
        // Windows reports a failed connect in the error set, not the write set, so without this a
        // refused connect would look as if it were still pending.
        FD_SET(m_handle, &errorSet);
        if (select(0, nullptr, &writeSet, &errorSet, &time) == SOCKET_ERROR) RaiseLastError();
        if (!FD_ISSET(m_handle, &writeSet) && !FD_ISSET(m_handle, &errorSet)) return 0;
        int error = 0;
        int size = sizeof error;
        if (getsockopt(m_handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
            RaiseLastError();
        if (error != 0) throw SocketException(error);
        return 1;
    }
    if (flags & kWaitRead) FD_SET(m_handle, &readSet);
    if (flags & kWaitWrite) FD_SET(m_handle, &writeSet);
    // Sets that were not asked for are passed as null. At least one of the two flags is needed,
    // since select fails when it has no set to watch.
    if (select(0, (flags & kWaitRead) ? &readSet : nullptr,
               (flags & kWaitWrite) ? &writeSet : nullptr, nullptr, &time) == SOCKET_ERROR)
        RaiseLastError();
    int result = 0;
    if ((flags & kWaitRead) && FD_ISSET(m_handle, &readSet)) result |= kWaitRead;
    if ((flags & kWaitWrite) && FD_ISSET(m_handle, &writeSet)) result |= kWaitWrite;
    return result;
}

int Socket::WaitForData(HANDLE wake, unsigned int milliseconds) {
    WSAEVENT event;
    {
        LockBase<CriticalSection> guard(&m_handleLock);
        // Closed meanwhile by its owner (Disconnect closes before it tells the
        // worker): nothing to read, and no failure to report.
        if (m_handle == INVALID_SOCKET) return 0;
        if (m_dataEvent == WSA_INVALID_EVENT) {
            m_dataEvent = WSACreateEvent();
            if (m_dataEvent == WSA_INVALID_EVENT) RaiseLastError();
        }
        // A new socket may carry a closed one's handle value: Close forgets
        // the attachment, so each socket is attached once.
        if (m_dataSocket != m_handle) {
            if (WSAEventSelect(m_handle, m_dataEvent, FD_READ | FD_CLOSE) == SOCKET_ERROR)
                RaiseLastError();
            m_dataSocket = m_handle;
        }
        // The copy stays usable after the lock is released, because only the destructor closes the
        // event.
        event = m_dataEvent;
        // Cleared before looking: data that comes after the look signals the
        // event again, as WinSock does once more after each receive.
        WSANETWORKEVENTS seen;
        // Resets the event and clears the recorded network events in one step; the order with the
        // look below keeps an arrival from being missed.
        if (WSAEnumNetworkEvents(m_handle, event, &seen) == SOCKET_ERROR) RaiseLastError();
    }
    try {
        if (Wait(0, kWaitRead) & kWaitRead) return kWaitRead;
    } catch (const SocketException& e) {
        if (e.Code() == WSAENOTSOCK) return 0; // closed since the look above
        throw;
    }
    HANDLE handles[2] = {event, wake};
    // Which handle woke the thread, or whether the time ran out, is not told apart: the caller
    // gets 0 and calls again to look for data.
    WaitForMultipleObjects(wake ? 2 : 1, handles, FALSE, milliseconds);
    return 0;
}

void Socket::SendAll(const char* data, unsigned int length) {
    if (length == 0) return;
    // Counts down tolerance for failures; it does not limit the size passed to send. With 1000
    // bytes, repeated WSAENOBUFS takes it through 500, 250, 125, 62 and 31, and the next one
    // raises. It is not restored after a successful send.
    unsigned int budget = length;
    unsigned int sent = 0;
    bool waited = false;
    while (sent < length) {
        int n;
        int code = 0;
        {
            // Locked for each send and not for the whole loop, so another thread can close the
            // socket between pieces; the next pass then raises WSAENOTSOCK. That also ends the
            // loop when a peer never makes room, as WSAEWOULDBLOCK has no retry limit.
            LockBase<CriticalSection> guard(&m_handleLock);
            if (m_handle == INVALID_SOCKET) throw SocketException(WSAENOTSOCK);
            n = send(m_handle, data + sent, static_cast<int>(length - sent), 0);
            if (n < 0) code = WSAGetLastError();
        }
        if (n >= 0) {
            sent += static_cast<unsigned int>(n);
            waited = false;
        } else if (code == WSAEWOULDBLOCK) {
            // The peer reads slowly: wait for room, backing off in steps.
            if (!waited) {
                Wait(1, kWaitWrite);
                waited = true;
            } else {
                if (budget >= 256)
                    budget /= 2;
                else
                    Sleep(1);
                Wait(1, kWaitWrite);
                waited = false;
            }
        } else if (code == WSAENOBUFS) {
            if (budget <= 32) throw SocketException(WSAENOBUFS);
            budget /= 2;
        } else {
            throw SocketException(code);
        }
    }
}

int Socket::Receive(char* buffer, int size) {
    LockBase<CriticalSection> guard(&m_handleLock);
    if (m_handle == INVALID_SOCKET) throw SocketException(WSAENOTSOCK);
    // On a non-blocking socket with nothing to read this raises WSAEWOULDBLOCK, so 0 is left to
    // mean the peer's close.
    const int n = recv(m_handle, buffer, size, 0);
    if (n < 0) RaiseLastError();
    return n;
}

void Socket::Close() {
    m_connected = false;
    SOCKET s;
    {
        LockBase<CriticalSection> guard(&m_handleLock);
        s = m_handle;
        m_handle = INVALID_SOCKET;
        m_dataSocket = INVALID_SOCKET;
    }
    // A second close stops here, which keeps the start-up reference from being released twice.
    if (s == INVALID_SOCKET) return;
    BOOL dontLinger = FALSE;
    setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dontLinger),
               sizeof dontLinger);
    // Linger on with a time of zero is what makes closesocket reset the connection and drop unsent
    // data.
    linger abortive{1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive), sizeof abortive);
    closesocket(s);
    WinsockStartup::Release();
}
