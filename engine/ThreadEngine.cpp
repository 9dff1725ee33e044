#include "Loomwire.h"

#include "ThreadSocket.h"

#include <cstring>
#include <new>

static_assert(CThreadEngine::kPeerClosedCode == WSAEDISCON, "the peer's close is WSAEDISCON");

CThreadEngine::CThreadEngine()
    : m_socket(nullptr), m_state(kStateNew), m_phase(kReadingHeader), m_bodyLength(0), m_kind(0),
      m_remaining(kHeaderSize), m_body(nullptr) {
    CThreadSocket* socket = new CThreadSocket(this);
    socket->SetConnectTimeout(kConnectTimeout);
    try {
        socket->Start();
    } catch (const ThreadException& e) {
        delete socket; // its worker never ran
        throw SocketException(0, e.Message());
    }
    LockBase<CriticalSection> guard(&m_lock);
    m_socket = socket;
}

CThreadEngine::~CThreadEngine() {
    // Outside the engine's lock: detaching waits on the socket's lock.
    if (CThreadSocket* socket = TakeSocket()) socket->DetachAndStop();
    FreeBody();
}

CThreadSocket* CThreadEngine::TakeSocket() {
    LockBase<CriticalSection> guard(&m_lock);
    m_state = kStateClosed;
    CThreadSocket* socket = m_socket;
    m_socket = nullptr;
    return socket;
}

void CThreadEngine::OnConnect() {
    LockBase<CriticalSection> guard(&m_lock);
    if (!m_socket) return;
    if (!m_socket->IsConnected()) {
        m_state = kStateFailed;
        return;
    }
    m_state = kStateConnected;
    // Under the same lock as the state change, so that no SendText slips in
    // between and every frame keeps its order.
    for (const std::vector<unsigned char>& frame : m_sendQueue)
        m_socket->QueueSend(reinterpret_cast<const char*>(frame.data()),
                            static_cast<unsigned int>(frame.size()));
    m_sendQueue.clear();
}

void CThreadEngine::OnSend() {}

void CThreadEngine::OnClose() {}

void CThreadEngine::Connect(std::string host, short port) {
    LockBase<CriticalSection> guard(&m_lock);
    if (!m_socket) return;
    m_state = kStateConnecting;
    m_socket->ConnectTo(host, static_cast<unsigned short>(port));
}

void CThreadEngine::Close() {
    // Frames still queued stay until destruction; nothing sends them now.
    if (CThreadSocket* socket = TakeSocket()) socket->Detach();
}

int CThreadEngine::GetConnState() {
    LockBase<CriticalSection> guard(&m_lock);
    return m_state;
}

#ifndef LOOMWIRE_LOBBY_SEND_ROUTING
void CThreadEngine::SendText(const unsigned char* const data, unsigned int length) {
    SendFrame(kTextFrame, data, length);
}
#endif

void CThreadEngine::SendBinary(const unsigned char* const data, unsigned int length) {
    SendFrame(kBinaryFrame, data, length);
}

void CThreadEngine::SendFrame(int kind, const unsigned char* data, unsigned int length) {
    try {
        if (length > 0xFFFFFFFFu - kHeaderSize) return;
        std::vector<unsigned char> frame(static_cast<size_t>(length) + kHeaderSize);
        frame[0] = static_cast<unsigned char>(length);
        frame[1] = static_cast<unsigned char>(length >> 8);
        frame[2] = static_cast<unsigned char>(length >> 16);
        frame[3] = static_cast<unsigned char>(length >> 24);
        frame[4] = static_cast<unsigned char>(kind);
        if (length > 0) std::memcpy(frame.data() + kHeaderSize, data, length);

        LockBase<CriticalSection> guard(&m_lock);
        if (!m_socket) return;
        if (m_state == kStateConnected)
            m_socket->QueueSend(reinterpret_cast<const char*>(frame.data()),
                                static_cast<unsigned int>(frame.size()));
        else
            m_sendQueue.push_back(std::move(frame));
    } catch (...) {
        // Out of memory: this send is dropped.
    }
}

void CThreadEngine::RestartReader() {
    FreeBody();
    m_phase = kReadingHeader;
    m_remaining = kHeaderSize;
}

void CThreadEngine::FreeBody() {
    if (!m_body) return;
    if (m_kind == kBinaryFrame)
        delete[] reinterpret_cast<unsigned char*>(m_body);
    else
        delete[] m_body;
    m_body = nullptr;
}

void CThreadEngine::ReceiveStep(Socket& socket) {
    if (m_phase == kReadingHeader) {
        const int n = socket.Receive(
            reinterpret_cast<char*>(m_header) + (kHeaderSize - m_remaining), m_remaining);
        if (n < 0) return;
        if (n == 0) PeerClosed();
        m_remaining -= n;
        if (m_remaining > 0) return;
        m_bodyLength = m_header[0] | (m_header[1] << 8) | (m_header[2] << 16) |
                       (static_cast<unsigned int>(m_header[3]) << 24);
        m_kind = m_header[4];
        if (m_bodyLength > kMaxBodyLength) {
            RestartReader();
            throw SocketException(WSAEMSGSIZE);
        }
        m_body = m_kind == kBinaryFrame
                     ? reinterpret_cast<char*>(new (std::nothrow) unsigned char[m_bodyLength + 1])
                     : new (std::nothrow) char[m_bodyLength + 1];
        if (!m_body) {
            // No memory for this body (a large one in a crowded 32-bit
            // process): end the connection as on a failed read.
            RestartReader();
            throw SocketException(WSAENOBUFS);
        }
        m_phase = kReadingBody;
        m_remaining = static_cast<int>(m_bodyLength);
        // An empty body needs no read: deliver it now instead of waiting for
        // the socket to become readable again, which may never happen.
        if (m_remaining == 0) DeliverBody();
        return;
    }
    const int n = socket.Receive(m_body + (m_bodyLength - m_remaining), m_remaining);
    if (n < 0) return;
    if (n == 0) PeerClosed();
    m_remaining -= n;
    if (m_remaining == 0) DeliverBody();
}

void CThreadEngine::PeerClosed() {
    // The socket was readable and gave nothing: the peer has closed its side.
    // Fail the turn like any read error, so that the worker reports it once
    // and closes the socket; a partly read frame is dropped. Left unreported,
    // the socket would stay readable and every turn would read nothing again.
    RestartReader();
    throw SocketException(kPeerClosedCode);
}

void CThreadEngine::DeliverBody() {
    char* body = m_body;
    const int length = static_cast<int>(m_bodyLength);
    const int kind = m_kind;
    body[length] = 0;
    m_body = nullptr;
    m_phase = kReadingHeader;
    m_remaining = kHeaderSize;
    // The handler is the last thing this turn does with the engine: it may
    // Close it, and then its owner may delete it as soon as it returns.
    if (kind == kTextFrame)
        OnReceive(body, length);
    else if (kind == kBinaryFrame)
        OnReceiveBinary(reinterpret_cast<unsigned char*>(body), length);
    else
        delete[] body; // unknown kind: read whole and dropped
}
