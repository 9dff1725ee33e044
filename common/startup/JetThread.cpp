#include "JetThread.h"

#include <process.h>

std::atomic<bool> CJetThread::s_refuseThreads{false};

CJetThread::CJetThread() : m_thread(nullptr), m_threadId(0) {}

CJetThread::~CJetThread() {
    // Subclasses wait for their thread before their own part goes; this is
    // the last guard for one that did not.
    if (!OnOwnThread()) JoinThread();
    if (m_thread) CloseHandle(m_thread);
}

int CJetThread::Start() {
    CAutoLock hold(&m_threadLock);
    if (m_thread) {
        if (WaitForSingleObject(m_thread, 0) != WAIT_OBJECT_0) return 0; // still running
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    unsigned id = 0;
    const uintptr_t handle =
        s_refuseThreads ? 0 : _beginthreadex(nullptr, 0, &CJetThread::ThreadProc, this, 0, &id);
    // No thread: say so, or the caller waits for a report that never comes.
    if (handle == 0) return 0;
    m_threadId = id;
    m_thread = reinterpret_cast<HANDLE>(handle);
    return 1;
}

bool CJetThread::JoinThread(DWORD ms) {
    HANDLE copy = nullptr;
    {
        CAutoLock hold(&m_threadLock);
        if (!m_thread) return true;
        if (!DuplicateHandle(GetCurrentProcess(), m_thread, GetCurrentProcess(), &copy, SYNCHRONIZE,
                             FALSE, 0))
            return false;
    }
    const bool ended = WaitForSingleObject(copy, ms) == WAIT_OBJECT_0;
    CloseHandle(copy);
    return ended;
}

bool CJetThread::OnOwnThread() const {
    return m_threadId.load() == GetCurrentThreadId();
}

unsigned __stdcall CJetThread::ThreadProc(void* self) {
    CJetThread* thread = static_cast<CJetThread*>(self);
    if (!thread) return 0;
    thread->m_threadId = GetCurrentThreadId();
    try {
        return static_cast<unsigned>(thread->Run());
    } catch (...) {
        return 0;
    }
}
