// CLoading: the card-game client's loading step, a member of the table
// window. Start hands the window to its one step (CLoaderRes), which builds
// the image set on its own thread; the outcome reaches the window as one
// message kLoadingDoneMessage: wParam 1 and lParam 0 when the set is ready,
// wParam 0 and lParam a constant text (never freed) when it failed. Nothing
// is retried and nothing follows.
//
// Going away: the destructor first clears the window under the loader lock
// (under which the step's thread reports), so no message is posted after
// it, and then waits for a running load to end.
//
// Threads: Start and the destructor on the user-interface thread; the
// reports (OnLoaderDone, OnAllDone, OnError) on the step's thread.
#pragma once

#include "LoaderRes.h"
#include "LoadingBase.h"

class CWnd;

class CLoading : public CLoadingBase {
public:
    static const UINT kLoadingDoneMessage = WM_USER + 101;
    static const char kLoadFailedText[];

    CLoading();
    ~CLoading() override;

    // Starts building the image set for dialog; true when the step runs.
    bool Start(CWnd* dialog);

    void OnLoaderDone(CLoaderBase* step, int ok) override;
    void OnAllDone() override;
    void OnError(CLoaderBase* step, int* ok) override;

    CLoaderRes& Loader() { return m_loaderRes; }

private:
    void Post(WPARAM wParam, LPARAM lParam);

    CWnd* m_dialog = nullptr; // guarded by the loader lock, as is
    HWND m_target = nullptr;  // its window, taken at the start
    int m_finished = 0;
    CLoaderRes m_loaderRes;
};
