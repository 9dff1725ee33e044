/*
 * Carries one start-up step from its start to its end report. Start stamps the time and launches
 * the thread; the end reaches the observer through Notify, called by the step's own work or by
 * TimeOutTick when the limit has passed. The login's state code and run event share the same lock,
 * which is released before a thread is started or the observer is called.
 */
#include "LoaderBase.h"

#include "LoadingBase.h"

#include <algorithm>

CLoaderBase::CLoaderBase()
    : m_owner(nullptr), m_animTick(0), m_choose(0), m_timeLimit(kTimeLimit), m_observer(nullptr),
      m_startTime(0), m_timedOut(false), m_state(12), m_runEvent(nullptr) {}

CLoaderBase::~CLoaderBase() {
    // The thread may still use the run event, so the wait precedes the close; on the step's own
    // thread it would never end.
    if (!OnOwnThread()) JoinThread();
    if (m_runEvent) CloseHandle(m_runEvent);
}

int CLoaderBase::Start() {
    {
        CAutoLock hold(&m_lock);
        m_startTime = GetTickCount();
        // 0 marks a step that never started; a start at tick 0 counts as 1.
        if (m_startTime == 0) m_startTime = 1;
        m_timedOut = false;
    }
    return CJetThread::Start();
}

void CLoaderBase::Draw(HDC dc, int x, int y, int, int) {
    const std::string text = GetStatusText();
    if (dc) TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void CLoaderBase::Notify(int ok) {
    CLoadingBase* observer;
    {
        // Only the pointer is read under the lock. The observer takes its own lock and may start
        // the next step, so holding both here could deadlock.
        CAutoLock hold(&m_lock);
        observer = m_observer;
    }
    if (observer) observer->OnLoaderDone(this, ok);
}

void CLoaderBase::SetStatusText(const char* text) {
    CAutoLock hold(&m_lock);
    m_status = text ? text : "";
}

const char* CLoaderBase::GetStatusText() {
    CAutoLock hold(&m_lock);
    // Callers get a pointer into this copy, so a later SetStatusText or GrowDots leaves their text
    // alone; the next GetStatusText rewrites it.
    m_statusCopy = m_status;
    return m_statusCopy.c_str();
}

void CLoaderBase::SetObserver(CLoadingBase* observer) {
    CAutoLock hold(&m_lock);
    m_observer = observer;
}

void CLoaderBase::TimeOutTick() {
    {
        CAutoLock hold(&m_lock);
        if (m_startTime == 0 || m_timedOut) return;
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
        if (static_cast<DWORD>(GetTickCount() - m_startTime) <= m_timeLimit) return;
        // Once: a step that has been given up is not given up again on
        // every later tick.
        m_timedOut = true;
    }
    Notify(0);
}

void CLoaderBase::GrowDots() {
    CAutoLock hold(&m_lock);
    m_status += '.';
    // "Loading" grows to 24 bytes with 17 dots; the 18th call brings back "Loading".
    if (m_status.size() > 24)
        m_status.erase(std::remove(m_status.begin(), m_status.end(), '.'), m_status.end());
}

int CLoaderBase::StartWithEvent() {
    {
        CAutoLock hold(&m_lock);
        if (m_runEvent) return 0;
        // Created before the thread starts, so that Run finds it; auto-reset, so one signal
        // releases one wait.
        m_runEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!m_runEvent) return 0;
    }
    if (Start() == 1) return 1;
    CloseRunEvent();
    return 0;
}

void CLoaderBase::SignalEvent() {
    CAutoLock hold(&m_lock);
    if (m_runEvent) SetEvent(m_runEvent);
}

HANDLE CLoaderBase::RunEvent() {
    CAutoLock hold(&m_lock);
    return m_runEvent;
}

void CLoaderBase::CloseRunEvent() {
    CAutoLock hold(&m_lock);
    if (m_runEvent) CloseHandle(m_runEvent);
    m_runEvent = nullptr;
}

void CLoaderBase::SetState(unsigned code) {
    CAutoLock hold(&m_lock);
    if (code > 12) return;
    if (code == 4) {
        m_state = 4;
        // Three short pauses inside the lock let a turn of the run loop that
        // is waiting for it see the abandon before anything else.
        for (int i = 0; i < 3; ++i)
            Sleep(1);
        return;
    }
    if (code == 12 || m_state != 11) m_state = static_cast<int>(code);
}

int CLoaderBase::GetState() {
    CAutoLock hold(&m_lock);
    return m_state;
}
