#include "ThreadSocket.h"

#include "Loomwire.h"

CThreadSocket::CThreadSocket(CThreadEngine* engine) : engine_(engine) {}

void CThreadSocket::ConnectTo(const std::string& host, unsigned short port) {
    Connect(host, port);
}

void CThreadSocket::ClearEngine() {
    LockBase<CriticalSection> guard(&lock_);
    engine_ = nullptr;
}

void CThreadSocket::Detach() {
    ClearEngine();
    Disconnect();
}

void CThreadSocket::DetachAndStop() {
    ClearEngine();
    Stop();
}

void CThreadSocket::OnConnected() {
    LockBase<CriticalSection> guard(&lock_);
    if (!engine_) return;
    // A new connection starts at a frame header, whatever the last one left.
    engine_->RestartReader();
    engine_->OnConnect();
}

void CThreadSocket::OnReadable() {
    LockBase<CriticalSection> guard(&lock_);
    if (engine_) engine_->ReceiveStep(*this);
}

void CThreadSocket::OnSocketError(int code) {
    LockBase<CriticalSection> guard(&lock_);
    if (engine_) engine_->OnError(code);
}

void CThreadSocket::OnClosed() {
    LockBase<CriticalSection> guard(&lock_);
    if (engine_) engine_->OnClose();
}

void CThreadSocket::OnSending() {
    LockBase<CriticalSection> guard(&lock_);
    if (engine_) engine_->OnSend();
}
