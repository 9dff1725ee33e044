// The start-up step framework of the lobby: CJetThread runs its Run on a
// thread of its own; CLoaderBase is one step (a status text, a start time, an
// end report to its sequence); CLoadingBase starts queued steps one after
// another as each reports its end. The login worker CNLogin is a step too and
// keeps its state code and run event in the members below.
//
// Threads: Run executes on the step's own thread. Tick, Draw, GetState,
// SetState and GetStatusText are called from the owner's user-interface
// thread; Notify from the step's thread or from Tick. The step's lock guards
// the observer, the status text, the start time, the state code and the run
// event.
//
// Lifetime: a step's thread is never left running under a destroyed object.
// Each class that overrides Run waits for its thread in its destructor
// (JoinThread), before its own members go; CJetThread's destructor only
// closes the thread handle.
#pragma once

// WinSock 2 before windows.h: the connection engine's headers need it.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

class CLoadingBase;

// Holds a critical section for its own lifetime.
class SectionHold {
public:
    explicit SectionHold(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
    ~SectionHold() { LeaveCriticalSection(cs_); }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;

private:
    CRITICAL_SECTION* cs_;
};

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

    CRITICAL_SECTION m_threadLock; // guards m_thread
    HANDLE m_thread;               // the last thread started; null when none
    std::atomic<DWORD> m_threadId;
};

class CLoaderBase : public CJetThread {
public:
    // How long a step may run before its tick gives it up.
    static const DWORD kTimeLimit = 30000;

    CLoaderBase();
    ~CLoaderBase() override;

    // The step's work. Base: nothing, no report.
    int Run() override { return 0; }
    // Records the start time and starts the thread: 1, or 0 when no thread
    // could be started (nothing then runs and nothing will be reported).
    virtual int Start();
    // One tick of the owner's timer while this step is current. Base: nothing.
    virtual void Tick(int timerId, int* arg) {}
    // Draws the status text at (x, y).
    virtual void Draw(HDC dc, int x, int y, int, int);
    // The step's end report to its sequence (nothing without one).
    virtual void Notify(int ok);

    void SetStatusText(const char* text);
    // The status text; the pointer stays valid until the next call on this step.
    const char* GetStatusText();
    void SetObserver(CLoadingBase* observer);

    // ---- The login's members (see CNLogin) ----
    // Creates the run event and starts: 0 when a run event exists already or
    // the start failed (the event is then dropped again).
    int StartWithEvent();
    // Asks the run loop to end (sets the run event, if any).
    void SignalEvent();
    // Codes above 12 are ignored; 4 and 12 are always taken; any other code
    // unless the state is 11.
    void SetState(unsigned code);
    int GetState();

    std::atomic<HWND> m_owner; // receives the login's status messages; may be null
    std::atomic<DWORD> m_animTick; // last dot of the status animation
    std::atomic<int> m_choose; // the owner allows a server choice

protected:
    // The time-out rule of the lobby's steps: once the step has run longer
    // than m_timeLimit, one failure report per start.
    void TimeOutTick();
    // Appends a dot to the status text; past 24 bytes every dot goes.
    void GrowDots();
    // The run event, or null; closes it (the run loop's end).
    HANDLE RunEvent();
    void CloseRunEvent();

    CRITICAL_SECTION m_lock;
    DWORD m_timeLimit;

private:
    CLoadingBase* m_observer;
    std::string m_status;
    std::string m_statusCopy;
    DWORD m_startTime; // GetTickCount at the start; 0 before the first
    bool m_timedOut;   // the tick has reported this start's time-out
    int m_state;
    HANDLE m_runEvent;
};

class CLoadingBase {
public:
    // The only timer id that reaches the current step's tick.
    static const int kTimerId = 0x246F9194;

    CLoadingBase();
    virtual ~CLoadingBase();
    CLoadingBase(const CLoadingBase&) = delete;
    CLoadingBase& operator=(const CLoadingBase&) = delete;

    // A step's end report: on failure asks OnError; on success (or when the
    // decision goes on) starts the next step or calls OnAllDone.
    virtual void OnLoaderDone(CLoaderBase* step, int ok);
    virtual void OnTimer(int timerId);
    virtual void Draw(HDC dc, int x, int y, int a, int b);
    virtual void AddLoader(CLoaderBase* step);
    // Decides what a failure means: *ok stays 0 (stop) or becomes 1 (go on).
    virtual void OnError(CLoaderBase* step, int* ok) {}
    virtual void OnAllDone() = 0;

    CLoaderBase* GetCurrentLoader();
    void SetCurrentLoader(CLoaderBase* step);
    // Starts the first queued step; 1 when it runs, else 0 (nothing runs).
    int StartFirst();
    // The current step's status text, or null.
    const char* GetCurrentStatusText();

protected:
    // Whether a next step may still be started (a closing sequence says no).
    virtual bool MayStartNext() { return true; }

    CRITICAL_SECTION m_lock; // guards m_queue and m_current; re-entrant
    std::vector<CLoaderBase*> m_queue; // not owned
    CLoaderBase* m_current;
};
