// A CThreadEngine that records every callback, for tests and the benchmark.
// In the engine tests it lives on this side of the Loomwire.dll boundary, the
// way the card-game client's own engine does.
#pragma once

#include "Loomwire.h"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

struct EngineEvent {
    enum Type { kConnect, kText, kBinary, kError, kSend, kClose };
    explicit EngineEvent(Type t) : type(t) {}
    Type type;
    int value = 0;           // kConnect: GetConnState after the base; kError: the code
    std::string body;        // kText, kBinary
    bool terminated = false; // kText, kBinary: the byte after the body was 0
    DWORD tick = 0;          // GetTickCount when it arrived
};

class RecordingEngine : public CThreadEngine {
public:
    RecordingEngine();
    // Closes first, as every owner must.
    ~RecordingEngine() override;

    // Called on the worker after each event is recorded (no test lock held).
    // Set before connecting.
    std::function<void(RecordingEngine&, const EngineEvent&)> onEvent;

    void OnConnect() override;
    void OnReceive(char* text, int length) override;
    void OnReceiveBinary(unsigned char* data, int length) override;
    void OnError(int code) override;
    void OnSend() override;
    void OnClose() override;

    void Send(const std::string& text);
    void SendPacket(const std::string& bytes);
    void ConnectTo(int port, const std::string& host = "127.0.0.1");
    // Connects and waits for OnConnect; true when it found the connection up.
    bool ConnectAndWait(int port, const std::string& host = "127.0.0.1");

    std::vector<EngineEvent> Events();
    std::vector<EngineEvent> Events(EngineEvent::Type type);
    size_t Count(EngineEvent::Type type);
    // Waits until at least n events of the type have arrived.
    bool WaitCount(EngineEvent::Type type, size_t n, int ms);
    // Set on every event (auto-reset); lets a waiter wake at once.
    HANDLE Signal() const { return m_signal; }

private:
    void Record(EngineEvent event);

    CriticalSection m_recordLock;
    std::vector<EngineEvent> m_events;
    HANDLE m_signal;
};

// Polls the condition every few milliseconds until it holds or ms pass.
bool WaitUntil(const std::function<bool()>& condition, int ms);
// Threads of this process right now.
int ThreadCount();

} // namespace enginetest
