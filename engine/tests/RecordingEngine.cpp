/*
 * Records every engine callback as an event that tests can count, filter and wait for. The
 * callbacks build an event and pass it to Record, which stores it under a lock, sets the signal
 * and then runs the optional onEvent hook. The waiting calls check the stored events again after
 * each signal or short time-out, so a missed signal costs a few milliseconds at most.
 */
#include "RecordingEngine.h"

#include <tlhelp32.h>

namespace enginetest {

RecordingEngine::RecordingEngine() : m_signal(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

RecordingEngine::~RecordingEngine() {
    // Detaches the socket first, which waits for a callback in progress on the worker; a later one
    // would use the closed signal and destroyed members.
    Close();
    CloseHandle(m_signal);
}

void RecordingEngine::Record(EngineEvent event) {
    event.tick = GetTickCount();
    {
        // The lock ends with this block, before the hook runs, so the hook does not hold up
        // threads reading the events. Storing before SetEvent lets a woken waiter find the event.
        LockBase<CriticalSection> guard(&m_recordLock);
        m_events.push_back(event);
    }
    SetEvent(m_signal);
    if (onEvent) onEvent(*this, event);
}

void RecordingEngine::OnConnect() {
    // The base call comes first because it sets the state that is recorded below.
    CThreadEngine::OnConnect();
    EngineEvent e(EngineEvent::kConnect);
    e.value = GetConnState();
    Record(e);
}

void RecordingEngine::OnReceive(char* text, int length) {
    EngineEvent e(EngineEvent::kText);
    e.body.assign(text, static_cast<size_t>(length));
    // The engine puts a zero just past the body, at index length; this records whether it was
    // there.
    e.terminated = text[length] == 0;
    // The handler owns the buffer and must free it, here as char and in OnReceiveBinary as
    // unsigned char, matching how each was allocated.
    delete[] text;
    Record(e);
}

void RecordingEngine::OnReceiveBinary(unsigned char* data, int length) {
    EngineEvent e(EngineEvent::kBinary);
    e.body.assign(reinterpret_cast<char*>(data), static_cast<size_t>(length));
    e.terminated = data[length] == 0;
    delete[] data;
    Record(e);
}

void RecordingEngine::OnError(int code) {
    EngineEvent e(EngineEvent::kError);
    e.value = code;
    Record(e);
}

void RecordingEngine::OnSend() {
    Record(EngineEvent(EngineEvent::kSend));
}

void RecordingEngine::OnClose() {
    Record(EngineEvent(EngineEvent::kClose));
}

void RecordingEngine::Send(const std::string& text) {
    SendText(reinterpret_cast<const unsigned char*>(text.data()),
             static_cast<unsigned int>(text.size()));
}

void RecordingEngine::SendPacket(const std::string& bytes) {
    SendBinary(reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned int>(bytes.size()));
}

void RecordingEngine::ConnectTo(int port, const std::string& host) {
    // Ports above 32767 turn negative as a short, and Connect casts them back: 50000 becomes
    // -15536 and then 50000 again.
    Connect(host, static_cast<short>(port));
}

bool RecordingEngine::ConnectAndWait(int port, const std::string& host) {
    // Counted before connecting, so that a reconnect waits for its own event and not an earlier
    // one.
    const size_t before = Count(EngineEvent::kConnect);
    ConnectTo(port, host);
    return WaitCount(EngineEvent::kConnect, before + 1, 5000) && GetConnState() == kStateConnected;
}

std::vector<EngineEvent> RecordingEngine::Events() {
    LockBase<CriticalSection> guard(&m_recordLock);
    return m_events;
}

std::vector<EngineEvent> RecordingEngine::Events(EngineEvent::Type type) {
    std::vector<EngineEvent> out;
    for (const EngineEvent& e : Events())
        if (e.type == type) out.push_back(e);
    return out;
}

size_t RecordingEngine::Count(EngineEvent::Type type) {
    return Events(type).size();
}

bool RecordingEngine::WaitCount(EngineEvent::Type type, size_t n, int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (Count(type) >= n) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > static_cast<DWORD>(ms)) return false;
        WaitForSingleObject(m_signal, 5);
    }
}

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // One last check, in case the condition came true since the test above.
        if (GetTickCount() - start > static_cast<DWORD>(ms)) return condition();
        Sleep(2);
    }
}

int ThreadCount() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    const DWORD self = GetCurrentProcessId();
    int count = 0;
    THREADENTRY32 entry;
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    // A thread snapshot covers the whole system, hence the filter on the owning process.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    CloseHandle(snapshot);
    return count;
}

} // namespace enginetest
