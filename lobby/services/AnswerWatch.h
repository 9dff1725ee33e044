// CAnswerWatch: how long a connection has stayed silent while it owes
// answers. The lobby protocol has no keep-alive, so a server that keeps the
// connection open and stops answering is noticed only here: each request
// whose answer the server always sends adds one owed answer (before it goes
// out), each such answer received settles one, and every frame received,
// answer or not, restarts the clock. A watch that owes answers and has heard
// nothing for longer than the limit is overdue.
//
// Times are milliseconds of a 32-bit tick count; differences are taken
// modulo 2^32, so a wrap of the count between two readings is harmless.
// Threads: the sender arms and reads it, the connection's worker reports
// what it hears; the watch's own small lock guards both.
#pragma once

#include <cstdint>
#include <mutex>

class CAnswerWatch {
public:
    // One more answer is owed from now on. The clock starts only when none
    // was owed: while answers are owed it counts from the last frame heard.
    void Arm(uint32_t now);
    // A frame arrived at now; answer: it settles one owed answer.
    void Heard(uint32_t now, bool answer);
    bool Armed() const;
    // Answers owed, and more than limit milliseconds since the watch was
    // armed or last heard something.
    bool Overdue(uint32_t now, uint32_t limit) const;

private:
    mutable std::mutex m_lock;
    unsigned m_owed = 0;
    uint32_t m_since = 0;
};
