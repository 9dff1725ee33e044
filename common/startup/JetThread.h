// CJetThread: an object whose Run executes on a thread of its own; the base
// of every start-up step. See LoaderBase.h for the step framework as a whole.
//
// Threads: Start, JoinThread and the destructor from any thread but the
// object's own; Run on the object's thread.
#pragma once

#include "CirSecLock.h"

// WinSock 2 before windows.h, for users that also include the connection
// engine's headers.
#include <winsock2.h>
#include <windows.h>

#include <atomic>

class CJetThread {
public:
    CJetThread();
    virtual ~CJetThread();
    CJetThread(const CJetThread&) = delete;
    CJetThread& operator=(const CJetThread&) = delete;

    // The thread body. Exceptions that escape it end the thread quietly.
    virtual int Run() = 0;

    // Starts Run on a new thread. 1 when the thread runs; 0 when the system
    // could not create it or the previous thread of this object still runs.
    int Start();
    // Waits until the thread started last has ended; true when it has (or
    // none was started), false when ms passed first.
    bool JoinThread(DWORD ms = INFINITE);
    // The calling thread is this object's own thread.
    bool OnOwnThread() const;
    // The id of the thread started last (0 before the first start).
    DWORD ThreadId() const { return m_threadId; }

    // Tests only: while set, every Start fails as when the system cannot
    // create a thread.
    static std::atomic<bool> s_refuseThreads;

private:
    static unsigned __stdcall ThreadProc(void* self);

    CCirSecLock m_threadLock; // guards m_thread
    HANDLE m_thread;          // the last thread started; null when none
    std::atomic<DWORD> m_threadId;
};
