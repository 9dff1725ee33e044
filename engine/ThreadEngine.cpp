#include "Loomwire.h"

#include "ThreadSocket.h"

#include <cstring>
#include <new>

CThreadEngine::CThreadEngine()
    : socket_(nullptr), state_(kStateNew), phase_(kReadingHeader), bodyLength_(0), kind_(0),
      remaining_(kHeaderSize), body_(nullptr) {
    CThreadSocket* socket = new CThreadSocket(this);
    socket->SetConnectTimeout(kConnectTimeout);
    try {
        socket->Start();
    } catch (const ThreadException& e) {
        delete socket; // its worker never ran
        throw SocketException(0, e.Message());
    }
    LockBase<CriticalSection> guard(&lock_);
    socket_ = socket;
}

CThreadEngine::~CThreadEngine() {
    // Outside the engine's lock: detaching waits on the socket's lock.
    if (CThreadSocket* socket = TakeSocket()) socket->DetachAndStop();
    FreeBody();
}

CThreadSocket* CThreadEngine::TakeSocket() {
    LockBase<CriticalSection> guard(&lock_);
    state_ = kStateClosed;
    CThreadSocket* socket = socket_;
    socket_ = nullptr;
    return socket;
}

void CThreadEngine::OnConnect() {
    LockBase<CriticalSection> guard(&lock_);
    if (!socket_) return;
    if (!socket_->IsConnected()) {
        state_ = kStateFailed;
        return;
    }
    state_ = kStateConnected;
    // Under the same lock as the state change, so that no SendText slips in
    // between and every frame keeps its order.
    for (const std::vector<unsigned char>& frame : sendQueue_)
        socket_->QueueSend(reinterpret_cast<const char*>(frame.data()),
                           static_cast<unsigned int>(frame.size()));
    sendQueue_.clear();
}

void CThreadEngine::OnSend() {}

void CThreadEngine::OnClose() {}

void CThreadEngine::Connect(std::string host, short port) {
    LockBase<CriticalSection> guard(&lock_);
    if (!socket_) return;
    state_ = kStateConnecting;
    socket_->ConnectTo(host, static_cast<unsigned short>(port));
}

void CThreadEngine::Close() {
    // Frames still queued stay until destruction; nothing sends them now.
    if (CThreadSocket* socket = TakeSocket()) socket->Detach();
}

int CThreadEngine::GetConnState() {
    LockBase<CriticalSection> guard(&lock_);
    return state_;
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

        LockBase<CriticalSection> guard(&lock_);
        if (!socket_) return;
        if (state_ == kStateConnected)
            socket_->QueueSend(reinterpret_cast<const char*>(frame.data()),
                               static_cast<unsigned int>(frame.size()));
        else
            sendQueue_.push_back(std::move(frame));
    } catch (...) {
        // Out of memory: this send is dropped.
    }
}

void CThreadEngine::RestartReader() {
    FreeBody();
    phase_ = kReadingHeader;
    remaining_ = kHeaderSize;
}

void CThreadEngine::FreeBody() {
    if (!body_) return;
    if (kind_ == kBinaryFrame)
        delete[] reinterpret_cast<unsigned char*>(body_);
    else
        delete[] body_;
    body_ = nullptr;
}

void CThreadEngine::ReceiveStep(Socket& socket) {
    if (phase_ == kReadingHeader) {
        const int n = socket.Receive(reinterpret_cast<char*>(header_) + (kHeaderSize - remaining_),
                                     remaining_);
        if (n <= 0) return; // a peer's orderly close is not noticed here
        remaining_ -= n;
        if (remaining_ > 0) return;
        bodyLength_ = header_[0] | (header_[1] << 8) | (header_[2] << 16) |
                      (static_cast<unsigned int>(header_[3]) << 24);
        kind_ = header_[4];
        if (bodyLength_ > kMaxBodyLength) {
            RestartReader();
            throw SocketException(WSAEMSGSIZE);
        }
        body_ = kind_ == kBinaryFrame
                    ? reinterpret_cast<char*>(new (std::nothrow) unsigned char[bodyLength_ + 1])
                    : new (std::nothrow) char[bodyLength_ + 1];
        if (!body_) {
            // No memory for this body (a large one in a crowded 32-bit
            // process): end the connection as on a failed read.
            RestartReader();
            throw SocketException(WSAENOBUFS);
        }
        phase_ = kReadingBody;
        remaining_ = static_cast<int>(bodyLength_);
        // An empty body needs no read: deliver it now instead of waiting for
        // the socket to become readable again, which may never happen.
        if (remaining_ == 0) DeliverBody();
        return;
    }
    const int n = socket.Receive(body_ + (bodyLength_ - remaining_), remaining_);
    if (n <= 0) return;
    remaining_ -= n;
    if (remaining_ == 0) DeliverBody();
}

void CThreadEngine::DeliverBody() {
    char* body = body_;
    const int length = static_cast<int>(bodyLength_);
    const int kind = kind_;
    body[length] = 0;
    body_ = nullptr;
    phase_ = kReadingHeader;
    remaining_ = kHeaderSize;
    // The handler is the last thing this turn does with the engine: it may
    // Close it, and then its owner may delete it as soon as it returns.
    if (kind == kTextFrame)
        OnReceive(body, length);
    else if (kind == kBinaryFrame)
        OnReceiveBinary(reinterpret_cast<unsigned char*>(body), length);
    else
        delete[] body; // unknown kind: read whole and dropped
}
