/*
 * Passes socket events to the engine for as long as one is attached. The event hooks and
 * ClearEngine take the same lock, so clearing from another thread waits until a running hook has
 * finished with the engine.
 */
#include "ThreadSocket.h"

#include "Loomwire.h"

CThreadSocket::CThreadSocket(CThreadEngine* engine) : m_engine(engine) {}

void CThreadSocket::ConnectTo(const std::string& host, unsigned short port) {
    Connect(host, port);
}

void CThreadSocket::ClearEngine() {
    LockBase<CriticalSection> guard(&m_lock);
    m_engine = nullptr;
}

void CThreadSocket::Detach() {
    // Cleared first, so that events raised by the disconnect find no engine.
    ClearEngine();
    Disconnect();
}

void CThreadSocket::DetachAndStop() {
    ClearEngine();
    Stop();
}

void CThreadSocket::OnConnected() {
    LockBase<CriticalSection> guard(&m_lock);
    if (!m_engine) return;
    // A new connection starts at a frame header, whatever the last one left.
    m_engine->RestartReader();
    // Last, because an override may call Close, which clears m_engine.
    m_engine->OnConnect();
}

void CThreadSocket::OnReadable() {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_engine) m_engine->ReceiveStep(*this);
}

void CThreadSocket::OnSocketError(int code) {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_engine) m_engine->OnError(code);
}

void CThreadSocket::OnClosed() {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_engine) m_engine->OnClose();
}

void CThreadSocket::OnSending() {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_engine) m_engine->OnSend();
}
