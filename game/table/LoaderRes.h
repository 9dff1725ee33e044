// CLoaderRes: the card-game client's one start-up step: builds the image set
// through the game context on its own thread and reports the outcome to its
// sequence (CLoading).
//
// The loader lock is held from the start of Run to the end of the report,
// so the step's owner cannot go while a load runs: the destructor takes the
// lock (waiting for a running load) and then waits for the thread.
//
// Threads: Run and the report on the step's thread; the rest on the
// user-interface thread.
#pragma once

#include "CirSecLock.h"
#include "LoaderBase.h"

class CWnd;

class CLoaderRes : public CLoaderBase {
public:
    // What Run calls to build the image set: 1 made, 0 not; may throw.
    using Builder = int (*)();

    CLoaderRes();
    ~CLoaderRes() override;

    int Run() override;
    int Start() override;
    void SetDialog(CWnd* dialog);
    // Replaces the builder (the game context's CreateImageSet by default).
    void SetBuilder(Builder builder) { m_build = builder; }
    // The loader lock, under which the report reaches the sequence.
    CCirSecLock& LoaderLock() { return m_loaderLock; }

private:
    CCirSecLock m_loaderLock;
    CWnd* m_dialog = nullptr;
    Builder m_build;
};
