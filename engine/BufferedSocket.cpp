#include "BufferedSocket.h"

#include "Exception.h"

BufferedSocketAdaptor::BufferedSocketAdaptor() : port_(0) {}

BufferedSocketAdaptor::~BufferedSocketAdaptor() = default;

void BufferedSocketAdaptor::PostCommand(int code) {
    LockBase<CriticalSection> guard(&lock_);
    commands_.push_back(code);
}

bool BufferedSocketAdaptor::TakeCommand(int* code) {
    LockBase<CriticalSection> guard(&lock_);
    if (commands_.empty()) return false;
    *code = commands_.front();
    commands_.pop_front();
    return true;
}

bool BufferedSocketAdaptor::CommandWaiting() {
    LockBase<CriticalSection> guard(&lock_);
    return !commands_.empty();
}

void BufferedSocketAdaptor::DiscardCommands() {
    LockBase<CriticalSection> guard(&lock_);
    commands_.clear();
}

void BufferedSocketAdaptor::SetTarget(const std::string& host, unsigned short port) {
    LockBase<CriticalSection> guard(&lock_);
    host_ = host;
    port_ = port;
}

void BufferedSocketAdaptor::GetTarget(std::string* host, unsigned short* port) {
    LockBase<CriticalSection> guard(&lock_);
    *host = host_;
    *port = port_;
}

void BufferedSocketAdaptor::AppendOutgoing(const char* data, unsigned int length) {
    std::vector<char> copy(data, data + length);
    LockBase<CriticalSection> guard(&lock_);
    outgoing_.push_back(std::move(copy));
}

bool BufferedSocketAdaptor::TakeOutgoing(std::vector<char>* buffer) {
    LockBase<CriticalSection> guard(&lock_);
    if (outgoing_.empty()) return false;
    buffer->swap(outgoing_.front());
    outgoing_.pop_front();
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
    const HANDLE stopped = stopSemaphore_.Duplicate();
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
                const int ready = Wait(1, kWaitRead);
                if (IsConnected() && (ready & kWaitRead)) OnReadReady();
            } catch (const SocketException& e) {
                OnSocketError(e.Code());
                Socket::Close();
            }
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
    Socket::Connect(host, port);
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
    stopSemaphore_.Release();
}
