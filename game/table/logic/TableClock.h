// ITableClock: the two millisecond counters the table reads, injectable so
// that tests drive time. Both wrap at 2^32; compare stamps by their
// difference (StampDiff, StampElapsed), never with < on the raw values.
#pragma once

#include <cstdint>

class ITableClock {
public:
    virtual ~ITableClock() = default;
    virtual uint32_t TickCount() = 0; // GetTickCount
    virtual uint32_t Time() = 0;      // timeGetTime
};

// Milliseconds from earlier to later, as a signed number: negative when
// "earlier" lies in the future (the watchdog's rest sets a stamp ahead).
inline int32_t StampDiff(uint32_t later, uint32_t earlier) {
    return static_cast<int32_t>(later - earlier);
}

// Milliseconds since a stamp that never lies in the future (a step time, 0
// before the first step): exact across the counter's wrap, and a stamp of 0
// reads as long ago however long the machine has been up.
inline uint32_t StampElapsed(uint32_t now, uint32_t earlier) {
    return now - earlier;
}

// A stamp taken now, for members where 0 means "not set": the one
// millisecond in 2^32 at which the counter reads 0 is taken as 1.
inline uint32_t StampOf(uint32_t now) {
    return now != 0 ? now : 1;
}
