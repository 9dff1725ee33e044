// The lobby's start-up sequence, run by its login windows before the player
// may log in: the engine step creates the lobby connection and protocol
// object in the store and loads the server address book; the notice step
// fetches the notice page over HTTP. The owner window then gets one message:
//   WM_USER+1, wParam 1, lParam the notice text (const char*, or null when no
//              notice was fetched): every step is done;
//   WM_USER+1, wParam 0, lParam a constant error text: the engine step
//              failed and the sequence stopped.
// The receiver never frees lParam: the notice text belongs to the notice step
// and lives as long as the sequence.
//
// Threads: Init, OnTimer, Draw, GetCurrentStatusText and the destructor on
// the owner's user-interface thread; each step runs on its own thread, and
// the next step is started from the thread that reported the previous one.
#pragma once

#include "LoaderBase.h"
#include "LoadingBase.h"

#include <atomic>

// The notice step's texts and the engine step's error text, shared with the
// login windows and the tests.
extern const char* const kLoadConfigErrorText;

class CLoaderRes : public CLoaderBase {
public:
    ~CLoaderRes() override;
    int Run() override;
    int Start() override;
    void Tick(int timerId, int* arg) override { TimeOutTick(); }
    void Draw(HDC dc, int x, int y, int a, int b) override;
};

class CLoaderNotice : public CLoaderBase {
public:
    CLoaderNotice();
    ~CLoaderNotice() override;
    int Run() override;
    int Start() override;
    void Tick(int timerId, int* arg) override { TimeOutTick(); }
    void Draw(HDC dc, int x, int y, int a, int b) override;

    // The fetched notice (system code page, NUL-terminated), or null.
    const char* GetNoticeText();
    // Abandons a fetch in progress: the step's thread ends at once without
    // a report; the fetch itself ends on its own.
    void Abort();

private:
    char* m_notice; // owned; guarded by m_lock
    HANDLE m_abort; // manual-reset: set to abandon the fetch
};

class CLoading : public CLoadingBase {
public:
    CLoading();
    // Stops the sequence: no message is posted any more, no further step
    // starts, a running fetch is cut short, and the steps' threads are waited
    // for before the steps go.
    ~CLoading() override;

    // Queues the engine step and the notice step and starts the first. 1 when
    // it runs; 0 when nothing started (no message will come).
    int Init(HWND owner);

    void OnLoaderDone(CLoaderBase* step, int ok) override;
    void OnError(CLoaderBase* step, int* ok) override;
    void OnAllDone() override;
    // The current step's status text (null when none), for the login window.
    using CLoadingBase::GetCurrentStatusText;

    CLoaderRes m_engineStep;
    CLoaderNotice m_noticeStep;

protected:
    bool MayStartNext() override { return !m_closing; }

private:
    // Waits ms, or less when the sequence is being destroyed.
    void Pause(DWORD ms);
    void Post(WPARAM wParam, const char* text);

    std::atomic<HWND> m_owner;
    int m_reportCount; // guarded by the sequence lock
    std::atomic<bool> m_closing;
    HANDLE m_stopEvent;
};
