// ChatThrottle: lets one chat line through per interval, by the caller's
// millisecond clock (a tick count that may wrap).
//
// Threads: one caller at a time.
#pragma once

#include <cstdint>

class ChatThrottle {
public:
    explicit ChatThrottle(uint32_t intervalMs) : m_interval(intervalMs) {}
    // True, and now becomes the last sent time, when at least the interval
    // has passed since the last line that went through (the first line
    // always goes at a clock past the interval).
    bool Pass(uint32_t now) {
        if (now - m_last < m_interval) return false;
        m_last = now;
        return true;
    }

private:
    uint32_t m_interval;
    uint32_t m_last = 0;
};
