// CLoadingBase: a sequence of start-up steps (see LoaderBase.h), started one
// after another as each reports its end.
//
// Threads: AddLoader, StartFirst, OnTimer and Draw on the owner's
// user-interface thread; OnLoaderDone from the thread of the step that
// reports, or from a tick. The sequence's lock is re-entrant.
#pragma once

#include "CirSecLock.h"

// WinSock 2 before windows.h, for users that also include the connection
// engine's headers.
#include <winsock2.h>
#include <windows.h>

#include <vector>

class CLoaderBase;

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

    CCirSecLock m_lock;                // guards m_queue and m_current; re-entrant
    std::vector<CLoaderBase*> m_queue; // not owned
    CLoaderBase* m_current;
};
