// A socket driven by a worker thread of its own. Owners on any thread only
// post work (connect, send, stop, disconnect) as command codes; the worker
// performs every socket operation and reports through the event hooks, all on
// its own thread:
//
//   turn: take the oldest command and act on it, or, while connected, wait up
//         to 1 ms for the socket to become readable and raise OnReadable;
//         then pause 1 ms.
//
// A SocketException in a turn becomes one OnSocketError and closes the socket;
// the worker goes on. The worker ends only on the stop or disconnect command:
// it closes the socket it may still hold (one it made after the owner's close
// found none) and destroys the adaptor itself: an adaptor is created with new,
// started once, and after Stop or Disconnect its owner never touches it again.
//
// Buffers queued for sending stay queued while there is no connection (a send
// command taken then sends nothing) and go out oldest first, one per send
// command taken while connected, also on a later connection of the same
// adaptor.
#pragma once

#include "Socket.h"
#include "Thread.h"

#include <deque>
#include <string>
#include <vector>

class BufferedSocketAdaptor : public Socket, public Thread {
public:
    // Command codes. 1, 3 and 6 belong to a posted close, streaming and
    // accepting, which this library does not have; like any unknown code they
    // are taken and ignored.
    enum {
        kConnectCommand = 0,
        kSendCommand = 2,
        kStopCommand = 4,
        kDisconnectCommand = 5,
    };

    BufferedSocketAdaptor();
    // Frees the buffers still queued; does not close the socket.
    ~BufferedSocketAdaptor() override;

    // Appends a command for the worker and wakes it. Any thread.
    void PostCommand(int code);

protected:
    bool TakeCommand(int* code);
    bool CommandWaiting();
    void DiscardCommands();
    void SetTarget(const std::string& host, unsigned short port);
    void GetTarget(std::string* host, unsigned short* port);
    void AppendOutgoing(const char* data, unsigned int length);
    bool TakeOutgoing(std::vector<char>* buffer);

    // Worker-side steps of the TCP form.
    virtual void DoConnect() = 0;
    virtual void OnReadReady() = 0;
    virtual void SendPending() = 0;
    virtual void OnClosedNotify() = 0;
    virtual void WakeStopper() = 0;

    Semaphore m_stopSemaphore;
    // Set with each command posted: the idle worker sleeps on it (and on its
    // socket's data) instead of looking every millisecond.
    HANDLE m_wake;

private:
    // Guards the two queues and the target; held only for a queue operation
    // or a copy, never across a socket call.
    CriticalSection m_lock;
    std::deque<std::vector<char>> m_outgoing;
    std::deque<int> m_commands;
    std::string m_host;
    unsigned short m_port;
};

class BufferedSocketTcpAdaptor : public BufferedSocketAdaptor {
public:
    BufferedSocketTcpAdaptor();

    // Owner side, any thread. Connect and QueueSend pause the caller 1 ms.
    // Connect: a new attempt with a new socket; it ends with OnConnected
    // (IsConnected tells whether it succeeded, failing by time-out or because
    // another command came first) or with OnSocketError.
    void Connect(const std::string& host, unsigned short port) override;
    // Copies the bytes; the caller keeps its buffer.
    void QueueSend(const char* data, unsigned int length);
    // Closes the socket, drops the waiting commands and has the worker end;
    // waits up to 2,000 ms for it to take the stop.
    void Stop();
    // The same without waiting; the worker raises OnClosed before it ends.
    void Disconnect();

    int Run() override;

protected:
    // Event hooks, on the worker thread.
    virtual void OnConnected() {}
    virtual void OnReadable() {}
    virtual void OnSocketError(int code) {}
    virtual void OnClosed() {}
    virtual void OnSending() {}

    void DoConnect() override;
    void OnReadReady() override;
    void SendPending() override;
    void OnClosedNotify() override;
    void WakeStopper() override;

private:
    void RunCommand(int code);
    void EndWorker(int code);
};
