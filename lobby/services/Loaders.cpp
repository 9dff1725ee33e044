/*
 * Runs a queue of loading steps one after another, each with a thread of its own. CJetThread
 * starts and joins the thread; CLoaderBase adds a status text, a state code, a time limit and a
 * report to its observer; CLoadingBase holds the queue. StartFirst starts the front step, and from
 * then on each Notify reaches OnLoaderDone, which starts the following step or ends the run. Steps
 * and queue have separate locks, and the queue's may be held while a step's is taken.
 */
#include "Loaders.h"

#include <process.h>

#include <algorithm>

// ---------------------------------------------------------------- CJetThread

std::atomic<bool> CJetThread::s_refuseThreads{false};

CJetThread::CJetThread() : m_thread(nullptr), m_threadId(0) {
    InitializeCriticalSection(&m_threadLock);
}

CJetThread::~CJetThread() {
    // Subclasses wait for their thread before their own part goes; this is
    // the last guard for one that did not.
    if (!OnOwnThread()) JoinThread();
    if (m_thread) CloseHandle(m_thread);
    DeleteCriticalSection(&m_threadLock);
}

int CJetThread::Start() {
    SectionHold hold(&m_threadLock);
    // The handle of an ended thread is kept until the next Start or the destructor, so a step can
    // be started again once its thread is done; while it still runs, the result is 0.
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

// Waits on a duplicate of the handle, so the lock is free during the wait and a Start meanwhile
// may close the original. An object that has no thread counts as ended, and ms 0 merely tests.
bool CJetThread::JoinThread(DWORD ms) {
    HANDLE copy = nullptr;
    {
        SectionHold hold(&m_threadLock);
        if (!m_thread) return true;
        if (!DuplicateHandle(GetCurrentProcess(), m_thread, GetCurrentProcess(), &copy, SYNCHRONIZE,
                             FALSE, 0))
            return false;
    }
    const bool ended = WaitForSingleObject(copy, ms) == WAIT_OBJECT_0;
    CloseHandle(copy);
    return ended;
}

bool CJetThread::OnOwnThread() const { return m_threadId.load() == GetCurrentThreadId(); }

unsigned __stdcall CJetThread::ThreadProc(void* self) {
    CJetThread* thread = static_cast<CJetThread*>(self);
    if (!thread) return 0;
    // Start stores the id too, but the new thread may get here first, and OnOwnThread must already
    // be right inside Run.
    thread->m_threadId = GetCurrentThreadId();
    // An exception leaving the thread function would end the process; here it becomes exit code 0.
    try {
        return static_cast<unsigned>(thread->Run());
    } catch (...) {
        return 0;
    }
}

// --------------------------------------------------------------- CLoaderBase

CLoaderBase::CLoaderBase()
    : m_owner(nullptr), m_animTick(0), m_choose(0), m_timeLimit(kTimeLimit),
      m_observer(nullptr), m_startTime(0), m_timedOut(false), m_state(12),
      m_runEvent(nullptr) {
    InitializeCriticalSection(&m_lock);
}

CLoaderBase::~CLoaderBase() {
    // The thread may still use m_lock and the run event, so it has to end before they go.
    if (!OnOwnThread()) JoinThread();
    if (m_runEvent) CloseHandle(m_runEvent);
    DeleteCriticalSection(&m_lock);
}

int CLoaderBase::Start() {
    {
        SectionHold hold(&m_lock);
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

// The observer is called after the step's lock is released. OnLoaderDone takes the queue's lock
// and, holding it, a step's lock in Start; calling it with the step's lock held would take the two
// in opposite order and could deadlock.
void CLoaderBase::Notify(int ok) {
    CLoadingBase* observer;
    {
        SectionHold hold(&m_lock);
        observer = m_observer;
    }
    if (observer) observer->OnLoaderDone(this, ok);
}

void CLoaderBase::SetStatusText(const char* text) {
    SectionHold hold(&m_lock);
    m_status = text ? text : "";
}

const char* CLoaderBase::GetStatusText() {
    SectionHold hold(&m_lock);
    // The caller gets a pointer into the copy, so a later SetStatusText or GrowDots does not
    // disturb it; the next GetStatusText on this step replaces it.
    m_statusCopy = m_status;
    return m_statusCopy.c_str();
}

void CLoaderBase::SetObserver(CLoadingBase* observer) {
    SectionHold hold(&m_lock);
    m_observer = observer;
}

void CLoaderBase::TimeOutTick() {
    {
        SectionHold hold(&m_lock);
        if (m_startTime == 0 || m_timedOut) return;
        // The unsigned difference survives a wrap of the tick count: a start at 0xFFFFFF00 seen at
        // 0x100 is 512 ms old. Exactly the limit is still in time.
        if (static_cast<DWORD>(GetTickCount() - m_startTime) <= m_timeLimit) return;
        // Once: a step that has been given up is not given up again on
        // every later tick.
        m_timedOut = true;
    }
    Notify(0);
}

void CLoaderBase::GrowDots() {
    SectionHold hold(&m_lock);
    m_status += '.';
    // A seven-letter text grows to 24 characters with 17 dots; the next dot makes 25, and all dots
    // go, leaving the seven letters. Dots that were part of the text itself go too.
    if (m_status.size() > 24) m_status.erase(std::remove(m_status.begin(), m_status.end(), '.'),
                                             m_status.end());
}

int CLoaderBase::StartWithEvent() {
    {
        SectionHold hold(&m_lock);
        // An event that still exists refuses a second start until CloseRunEvent; a failed Start
        // therefore closes it below, so that a retry is possible.
        if (m_runEvent) return 0;
        m_runEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!m_runEvent) return 0;
    }
    if (Start() == 1) return 1;
    CloseRunEvent();
    return 0;
}

void CLoaderBase::SignalEvent() {
    SectionHold hold(&m_lock);
    if (m_runEvent) SetEvent(m_runEvent);
}

HANDLE CLoaderBase::RunEvent() {
    SectionHold hold(&m_lock);
    return m_runEvent;
}

void CLoaderBase::CloseRunEvent() {
    SectionHold hold(&m_lock);
    if (m_runEvent) CloseHandle(m_runEvent);
    m_runEvent = nullptr;
}

void CLoaderBase::SetState(unsigned code) {
    SectionHold hold(&m_lock);
    if (code > 12) return;
    if (code == 4) {
        m_state = 4;
        // Three short pauses inside the lock let a turn of the run loop that
        // is waiting for it see the abandon before anything else.
        for (int i = 0; i < 3; ++i) Sleep(1);
        return;
    }
    // State 11 holds against other codes: SetState(5) leaves it at 11, while 12 replaces it, as
    // does 4 above.
    if (code == 12 || m_state != 11) m_state = static_cast<int>(code);
}

int CLoaderBase::GetState() {
    SectionHold hold(&m_lock);
    return m_state;
}

// -------------------------------------------------------------- CLoadingBase

CLoadingBase::CLoadingBase() : m_current(nullptr) { InitializeCriticalSection(&m_lock); }

CLoadingBase::~CLoadingBase() { DeleteCriticalSection(&m_lock); }

void CLoadingBase::OnLoaderDone(CLoaderBase* step, int ok) {
    SectionHold hold(&m_lock);
    CLoaderBase* current = m_current;
    if (!ok) {
        // OnError decides through ok: a nonzero value written there passes over the failed step,
        // and leaving it 0 halts the queue.
        OnError(current, &ok);
        if (!ok) return; // the failed step stays current; nothing later starts
    }
    auto it = std::find(m_queue.begin(), m_queue.end(), current);
    if (it == m_queue.end()) return;
    if (it + 1 == m_queue.end()) {
        OnAllDone();
        return;
    }
    if (!MayStartNext()) return;
    CLoaderBase* next = *(it + 1);
    // Made current before it starts, since its report is handled by way of m_current.
    m_current = next;
    if (next->Start() != 0) return; // it reports in its turn
    int goOn = 0;
    OnError(next, &goOn);
    // Going on past a step that refused to start: report it as failed once
    // more, which asks the decision again and then moves past it.
    if (goOn) OnLoaderDone(next, 0);
}

void CLoadingBase::OnTimer(int timerId) {
    if (timerId != kTimerId) return;
    CLoaderBase* current = GetCurrentLoader();
    if (!current) return;
    int zero = 0;
    current->Tick(kTimerId, &zero);
}

void CLoadingBase::Draw(HDC dc, int x, int y, int a, int b) {
    CLoaderBase* current = GetCurrentLoader();
    if (current) current->Draw(dc, x, y, a, b);
}

void CLoadingBase::AddLoader(CLoaderBase* step) {
    SectionHold hold(&m_lock);
    // Just the pointer is kept and the destructor frees no step, so a step must stay alive while
    // the queue may use it.
    m_queue.push_back(step);
}

CLoaderBase* CLoadingBase::GetCurrentLoader() {
    SectionHold hold(&m_lock);
    return m_current;
}

void CLoadingBase::SetCurrentLoader(CLoaderBase* step) {
    SectionHold hold(&m_lock);
    m_current = step;
}

int CLoadingBase::StartFirst() {
    CLoaderBase* first;
    {
        SectionHold hold(&m_lock);
        // An empty queue gives 0 and makes no OnAllDone call.
        if (m_queue.empty()) return 0;
        first = m_queue.front();
    }
    const int started = first->Start();
    SetCurrentLoader(started == 1 ? first : nullptr);
    return started == 1 ? 1 : 0;
}

const char* CLoadingBase::GetCurrentStatusText() {
    CLoaderBase* current = GetCurrentLoader();
    return current ? current->GetStatusText() : nullptr;
}
