// ITableClock: the two millisecond counters the table reads, injectable so
// that tests drive time. Both wrap at 2^32; compare stamps by signed
// difference (StampAfter), never with < on the raw values.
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
