// The start-up step framework of both programs: CJetThread runs its Run on a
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

#include "CirSecLock.h"
#include "JetThread.h"

// WinSock 2 before windows.h, for users that also include the connection
// engine's headers.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>

class CLoadingBase;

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

    std::atomic<HWND> m_owner;     // receives the login's status messages; may be null
    std::atomic<DWORD> m_animTick; // last dot of the status animation
    std::atomic<int> m_choose;     // the owner allows a server choice

protected:
    // The time-out rule of the lobby's steps: once the step has run longer
    // than m_timeLimit, one failure report per start.
    void TimeOutTick();
    // Appends a dot to the status text; past 24 bytes every dot goes.
    void GrowDots();
    // The run event, or null; closes it (the run loop's end).
    HANDLE RunEvent();
    void CloseRunEvent();

    CCirSecLock m_lock; // re-entrant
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
