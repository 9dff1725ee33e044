#include "BufferedSocket.h"

#include "Exception.h"

namespace {

// The longest sleep of an idle worker; commands and data wake it earlier.
const unsigned int kIdleWaitMs = 500;

} // namespace

BufferedSocketAdaptor::BufferedSocketAdaptor()
    : m_wake(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_port(0) {}

BufferedSocketAdaptor::~BufferedSocketAdaptor() {
    if (m_wake) CloseHandle(m_wake);
}

void BufferedSocketAdaptor::PostCommand(int code) {
    // Woken under the lock: once the worker can take a stop command it may
    // destroy the adaptor, event included.
    LockBase<CriticalSection> guard(&m_lock);
    m_commands.push_back(code);
    if (m_wake) SetEvent(m_wake);
}

bool BufferedSocketAdaptor::TakeCommand(int* code) {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_commands.empty()) return false;
    *code = m_commands.front();
    m_commands.pop_front();
    return true;
}

bool BufferedSocketAdaptor::CommandWaiting() {
    LockBase<CriticalSection> guard(&m_lock);
    return !m_commands.empty();
}

void BufferedSocketAdaptor::DiscardCommands() {
    LockBase<CriticalSection> guard(&m_lock);
    m_commands.clear();
}

void BufferedSocketAdaptor::SetTarget(const std::string& host, unsigned short port) {
    LockBase<CriticalSection> guard(&m_lock);
    m_host = host;
    m_port = port;
}

void BufferedSocketAdaptor::GetTarget(std::string* host, unsigned short* port) {
    LockBase<CriticalSection> guard(&m_lock);
    *host = m_host;
    *port = m_port;
}

void BufferedSocketAdaptor::AppendOutgoing(const char* data, unsigned int length) {
    std::vector<char> copy(data, data + length);
    LockBase<CriticalSection> guard(&m_lock);
    m_outgoing.push_back(std::move(copy));
}

bool BufferedSocketAdaptor::TakeOutgoing(std::vector<char>* buffer) {
    LockBase<CriticalSection> guard(&m_lock);
    if (m_outgoing.empty()) return false;
    buffer->swap(m_outgoing.front());
    m_outgoing.pop_front();
    return true;
}

BufferedSocketTcpAdaptor::BufferedSocketTcpAdaptor() = default;

void BufferedSocketTcpAdaptor::Connect(const std::string& host, unsigned short port) {
    SetTarget(host, port);
    PostCommand(kConnectCommand);
    Sleep(1);
}

void BufferedSocketTcpAdaptor::QueueSend(const char* data, unsigned int length) {
    AppendOutgoing(data, length);
    PostCommand(kSendCommand);
    Sleep(1);
}

void BufferedSocketTcpAdaptor::Stop() {
    Socket::Close();
    DiscardCommands();
    // Once the stop command is posted the worker may destroy this object at
    // any moment, semaphore included: wait on a handle of our own.
    const HANDLE stopped = m_stopSemaphore.Duplicate();
    PostCommand(kStopCommand);
    Sleep(1);
    Sleep(1);
    if (stopped) {
        WaitForSingleObject(stopped, 2000);
        CloseHandle(stopped);
    }
    for (int i = 0; i < 4; ++i)
        Sleep(1);
}

void BufferedSocketTcpAdaptor::Disconnect() {
    Socket::Close();
    DiscardCommands();
    PostCommand(kDisconnectCommand);
    for (int i = 0; i < 3; ++i)
        Sleep(1);
}

int BufferedSocketTcpAdaptor::Run() {
    SetConnected(false);
    for (;;) {
        int code;
        if (TakeCommand(&code)) {
            if (code == kStopCommand || code == kDisconnectCommand) {
                EndWorker(code);
                return 0;
            }
            try {
                RunCommand(code);
            } catch (const SocketException& e) {
                OnSocketError(e.Code());
                Socket::Close();
            }
        } else if (IsConnected()) {
            try {
                const int ready = WaitForData(m_wake, kIdleWaitMs);
                if (IsConnected() && (ready & kWaitRead)) OnReadReady();
            } catch (const SocketException& e) {
                OnSocketError(e.Code());
                Socket::Close();
            }
        } else if (m_wake) {
            WaitForSingleObject(m_wake, kIdleWaitMs);
        }
        Sleep(1);
    }
}

void BufferedSocketTcpAdaptor::RunCommand(int code) {
    switch (code) {
    case kConnectCommand:
        DoConnect();
        OnConnected();
        break;
    case kSendCommand:
        if (IsConnected()) {
            OnSending();
            SendPending();
        }
        break;
    default:
        break;
    }
}

void BufferedSocketTcpAdaptor::EndWorker(int code) {
    try {
        // The owner's close in Stop or Disconnect finds no socket when it
        // comes while a connect is creating one; the worker closes what it
        // still holds, so that no connection outlives the adaptor.
        Socket::Close();
        if (code == kStopCommand)
            WakeStopper();
        else
            OnClosedNotify();
    } catch (...) {
    }
    delete this;
}

void BufferedSocketTcpAdaptor::DoConnect() {
    std::string host;
    unsigned short port;
    GetTarget(&host, &port);
    Create(0);
    SetNonBlocking();
    const DWORD start = GetTickCount();
    // On the socket just made: an owner's close since then ends the attempt
    // (WSAENOTSOCK) instead of starting it again on a new, blocking socket.
    ConnectOpen(host, port);
    for (;;) {
        if (Wait(1, kWaitConnect) != 0) {
            SetConnected(true);
            return;
        }
        // Another command (a stop, a disconnect, a new connect) ends the
        // attempt at once; it is taken on the next turn.
        if (CommandWaiting() || GetTickCount() - start > ConnectTimeout()) {
            Socket::Close();
            return;
        }
        Sleep(1);
    }
}

void BufferedSocketTcpAdaptor::OnReadReady() {
    OnReadable();
}

void BufferedSocketTcpAdaptor::SendPending() {
    std::vector<char> buffer;
    if (TakeOutgoing(&buffer)) SendAll(buffer.data(), static_cast<unsigned int>(buffer.size()));
}

void BufferedSocketTcpAdaptor::OnClosedNotify() {
    OnClosed();
}

void BufferedSocketTcpAdaptor::WakeStopper() {
    m_stopSemaphore.Release();
}
