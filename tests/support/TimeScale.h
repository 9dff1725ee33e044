// Time bounds in tests measure the machine the test runs on. A build whose
// tests run under an emulator (build/host32 under qemu) runs every
// instruction several times slower: there ctest sets VESK_TIME_SCALE, and a
// bound is that many times as long. Natively the variable is not set and a
// bound stays as written.
#pragma once

#include <chrono>
#include <cstdlib>

namespace testtime {

inline int Scale() {
    const char* text = std::getenv("VESK_TIME_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return scale >= 1 ? scale : 1;
}

inline std::chrono::milliseconds Bound(int ms) {
    return std::chrono::milliseconds(ms) * Scale();
}

} // namespace testtime
