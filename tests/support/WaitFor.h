// Waiting in tests: poll a condition until it holds or the time is up.
#pragma once

#include <chrono>
#include <thread>

namespace testwait {

// Calls done() every 2 ms until it returns true (then true) or ms pass
// (then false).
template <class Condition> bool WaitFor(Condition done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testwait
