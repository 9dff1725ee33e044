// The network-error box: shown on the thread that handles the request, once,
// and the client quits when it is answered with OK (here by its countdown).
#include "GameContext.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

namespace {

bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST(GameContextBox, TheBoxRunsOnTheCallersThreadAndItsOkQuitsTheClient) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CGameContext c(temp); // no client files there: defaults
    // Nothing to show before a fault.
    DWORD start = GetTickCount();
    c.ShowNetworkError();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(QuitPosted());

    std::thread worker([&] { c.StopOnFault(); });
    worker.join();

    // The box counts ten seconds down and answers OK by itself.
    start = GetTickCount();
    c.ShowNetworkError();
    const DWORD shown = GetTickCount() - start;
    EXPECT_GE(shown, 8000u);
    EXPECT_LT(shown, 30000u);
    EXPECT_TRUE(QuitPosted());

    // Shown once: a second request for the same fault shows nothing.
    start = GetTickCount();
    c.ShowNetworkError();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(QuitPosted());
}

} // namespace
