// The lobby's check for a running card-game client: it sees the client's
// semaphore and never makes one itself, so a client starting while the
// lobby looks still gets its own.
#include "MyVeskGameApp.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace {

TEST(ClientProbe, SeesTheClientsSemaphoreAndCreatesNone) {
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->m_developer, 0);

    // While the lobby probes, a second thread looks for either semaphore:
    // nobody else makes them, so finding one means the probe made it.
    std::atomic<bool> probing{true};
    std::atomic<int> found{0};
    std::thread watcher([&] {
        while (probing) {
            for (const char* name : {"VeskQTZ", "VeskVNO"}) {
                if (HANDLE h = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, name)) {
                    ::CloseHandle(h);
                    ++found;
                }
            }
        }
    });
    int running = 0;
    for (int i = 0; i < 3000; ++i)
        running += app->IsGameClientRunning();
    probing = false;
    watcher.join();
    EXPECT_EQ(running, 0);
    EXPECT_EQ(found.load(), 0);

    // A client that holds its semaphore is seen, whichever of the two.
    for (const char* name : {"VeskQTZ", "VeskVNO"}) {
        HANDLE client = ::CreateSemaphoreA(nullptr, 1, 1, name);
        ASSERT_NE(client, nullptr);
        ASSERT_NE(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << name;
        EXPECT_EQ(app->IsGameClientRunning(), 1) << name;
        ::CloseHandle(client);
    }
}

} // namespace
