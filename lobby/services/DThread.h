// CDThread: a worker thread that calls Run once per period until Stop.
//
// Threads: Start, Stop and Join from any thread (Stop also from the worker
// itself, which then ends after the current Run); Run, OnThreadStart and
// OnThreadEnd on the worker. A subclass stops and joins its worker in its own
// destructor, before its part of the object goes.
#pragma once

#include "MemberThread.h"

#include <winsock2.h>
#include <windows.h>

class CDThread {
public:
    CDThread();
    virtual ~CDThread();
    CDThread(const CDThread&) = delete;
    CDThread& operator=(const CDThread&) = delete;

    // The work done once per period.
    virtual void Run() {}
    // On the worker, after the loop has ended.
    virtual void OnThreadEnd() {}
    // On the worker, before the loop.
    virtual void OnThreadStart() {}

    // Starts the worker; 0 when one still runs or none could be made.
    int Start(DWORD period);
    // Asks the worker to end; does not wait.
    void Stop();
    // Waits until the worker has ended (true), or ms passed (false). From
    // the worker itself it returns false at once.
    bool Join(DWORD ms = INFINITE);

private:
    int Loop();

    HANDLE m_stopEvent; // auto-reset; lives as long as the object
    DWORD m_period;
    CMemberThread<CDThread> m_thread;
};
