// CAnswerWatch: how long a connection has stayed silent while it owes an
// answer. The lobby protocol has no keep-alive, so a server that keeps the
// connection open and stops answering is noticed only here: a request whose
// answer the server always sends arms the watch (before it goes out), any
// frame received disarms it, and a watch armed for longer than the limit
// with nothing heard is overdue.
//
// Times are milliseconds of a 32-bit tick count; differences are taken
// modulo 2^32, so a wrap of the count between arming and reading is
// harmless. Threads: the sender arms and reads it, the connection's worker
// disarms it; both sides take no lock.
#pragma once

#include <atomic>
#include <cstdint>

class CAnswerWatch {
public:
    // Arms the watch at now, unless it is armed already: the silence counts
    // from the oldest request still unanswered.
    void Arm(uint32_t now);
    // Something arrived from the server.
    void Heard();
    bool Armed() const { return m_armed.load(); }
    // Armed, and more than limit milliseconds since it was armed.
    bool Overdue(uint32_t now, uint32_t limit) const;

private:
    std::atomic<uint32_t> m_since{0};
    std::atomic<bool> m_armed{false};
};
