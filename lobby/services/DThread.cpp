/*
 * Runs a virtual method on a worker thread, with the stop event serving as both pause and end
 * signal: Loop waits on it for one period, calls Run on a time-out and leaves once it is set.
 */
#include "DThread.h"

#include <cstdio>

CDThread::CDThread()
    : m_stopEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_period(0),
      m_thread(this, &CDThread::Loop) {}

CDThread::~CDThread() {
    Stop();
    Join();
    if (m_stopEvent) CloseHandle(m_stopEvent);
}

int CDThread::Start(DWORD period) {
    if (!m_stopEvent || !m_thread.JoinThread(0)) return 0;
    // A Stop left over from an earlier run would otherwise end the new worker before its first
    // Run.
    ResetEvent(m_stopEvent);
    m_period = period;
    return m_thread.Start();
}

void CDThread::Stop() {
    if (m_stopEvent) SetEvent(m_stopEvent);
}

bool CDThread::Join(DWORD ms) {
    if (m_thread.OnOwnThread()) return false;
    return m_thread.JoinThread(ms);
}

int CDThread::Loop() {
    char line[64];
    std::snprintf(line, sizeof line, "Thread:%lu Start\r\n",
                  static_cast<unsigned long>(GetCurrentThreadId()));
    OutputDebugStringA(line);
    OnThreadStart();
    while (WaitForSingleObject(m_stopEvent, m_period) != WAIT_OBJECT_0)
        Run();
    std::snprintf(line, sizeof line, "Thread:%lu Stop\r\n",
                  static_cast<unsigned long>(GetCurrentThreadId()));
    OnThreadEnd();
    OutputDebugStringA(line);
    return 0;
}
