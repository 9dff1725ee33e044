// The lock types exported by Loomwire.dll, used from this module.
#include "Loomwire.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Four threads share one counter under nested guards on the same lock, and a second test checks
// that a guard gives the lock back at the end of its scope.
TEST(Lock, CriticalSectionExcludesOtherThreadsAndIsRecursive) {
    CriticalSection lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                LockBase<CriticalSection> outer(&lock);
                LockBase<CriticalSection> inner(&lock); // the holder enters again
                // Reading and writing back in separate steps lets a missing exclusion lose
                // increments, so the total would fall below 4 * 20000 = 80000.
                const long seen = counter;
                counter = seen + 1;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(Lock, GuardReleasesWhenItsScopeEnds) {
    CriticalSection lock;
    { LockBase<CriticalSection> guard(&lock); }
    bool taken = false;
    std::thread other([&] {
        LockBase<CriticalSection> guard(&lock);
        taken = true;
    });
    // If the first guard still held the lock, the thread would block and this join would hang.
    other.join();
    EXPECT_TRUE(taken);
}
