// CAnswerWatch: how long a connection has stayed silent while it owes
// answers. The lobby protocol has no keep-alive, so a server that keeps the
// connection open and stops answering is noticed only here: each request
// whose answer the server always sends marks its kind of answer owed (before
// it goes out), any reply that answers that kind settles it, and every frame
// received, answer or not, restarts the clock. A watch that owes answers and
// has heard nothing for longer than the limit is overdue.
//
// Kinds, not counts: a request asked again while its answer is owed owes no
// second one (a server may answer a repeated request once), and one reply
// settles every request of its kind.
//
// Times are milliseconds of a 32-bit tick count; differences are taken
// modulo 2^32, so a wrap of the count between two readings is harmless.
// Threads: the sender arms and reads it, the connection's worker reports
// what it hears; the watch's own small lock guards both.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

class CAnswerWatch {
public:
    // The kinds of answer, one bit each.
    enum : unsigned {
        kNone = 0,
        // "RequestRoomList": answered by "GameList".
        kRoomList = 1,
        // "RequestEnterRoom": answered by "DeskList", "EnterRoomFailed",
        // "ReadyToEnterRoom" or "MoneyIsNotEnough".
        kRoomEntry = 2,
        // "KickPlayer" and "LoginFailed" answer whatever was asked.
        kEvery = kRoomList | kRoomEntry,
    };

    // The kind of answer that a request of that name owes ("RequestRoomList",
    // "RequestEnterRoom"); kNone for a request that the server may leave
    // unanswered.
    static unsigned OwedByRequest(const std::string& requestName);
    // The kinds that a received lobby message of that type answers (a
    // LOBBY_MSG_ code; -1 or an unknown code: none).
    static unsigned AnswersOfType(int type);
    // The same for a message name ("DeskList"), for a reply that was
    // dropped before it became a message.
    static unsigned AnswersOfName(const std::string& name);

    // The kinds in owed are owed from now on. The clock starts only when
    // nothing was owed: while answers are owed it counts from the last frame
    // heard.
    void Arm(uint32_t now, unsigned owed);
    // A frame arrived at now; it answers the kinds in answers (kNone for a
    // frame that answers nothing).
    void Heard(uint32_t now, unsigned answers);
    bool Armed() const;
    // The kinds owed now.
    unsigned Owed() const;
    // Answers owed, and more than limit milliseconds since the watch was
    // armed or last heard something.
    bool Overdue(uint32_t now, uint32_t limit) const;

private:
    mutable std::mutex m_lock;
    unsigned m_owed = kNone;
    uint32_t m_since = 0;
};
