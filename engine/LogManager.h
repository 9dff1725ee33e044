// The process-wide log: each line goes to standard output as
// "hh:mm:ss# category: message", and, while a file "write.log" exists in the
// program folder, also as "hh:mm:ss# message" CR LF to "<category>.log" and
// "TkClient.log" there. The marker is looked for at most once a minute, the
// first time a minute after the log was made. A log file that cannot be
// opened or written drops the rest of that line, standard output included.
#pragma once

#include "Lock.h"

#include <string>

template <class T> class Singleton {
public:
    virtual ~Singleton() = default;
    // Made on first use (safe when two threads come first at once) and kept
    // until the process ends, so that logging from any thread at exit is safe.
    static T& Instance() {
        static T* const instance = new T;
        return *instance;
    }
};

class LogManager : public Singleton<LogManager> {
public:
    // The program's own folder, a look every 60,000 ms.
    LogManager();
    // A folder (UTF-8, ending in a backslash) and a look interval of one's
    // own, for tests.
    LogManager(const std::string& folder, DWORD lookInterval);

    // Any thread; whole lines never interleave.
    void Write(const std::string& category, const std::string& message);

private:
    CriticalSection m_lock;
    DWORD m_lastLook;
    bool m_writingOn;
    std::string m_folder; // empty: the program folder, found on first use
    DWORD m_lookInterval;
};
