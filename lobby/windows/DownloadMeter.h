// DownloadMeter: what the download dialog shows of a transfer, from the
// downloader's reports: the total size, the bytes received, the percentage
// and the speed and remaining time sampled once a second.
//
// The speed sample runs when the dialog paints. When at least a second has
// passed since the last sample, the remaining time is first worked out from
// the bytes of the second before (so it always follows the previous second's
// rate), then the bytes of the second just ended are counted.
//
// Threads: the dialog's thread. No Windows API: times are passed in (ms).
#pragma once

#include <cstdint>

class DownloadMeter {
public:
    // The total is known: a new sampling starts at now.
    void SetTotal(int total, uint32_t now);
    // Bytes received so far; the percentage follows, never above 100.
    void SetReceived(int received);
    // Starts the sampling clock (the download starts).
    void StartClock(uint32_t now);
    // Takes a speed sample when a second or more has passed since the last.
    void Sample(uint32_t now);

    int Total() const { return m_total; }
    int Received() const { return m_received; }
    int Percent() const { return m_percent; }
    int BytesLastSecond() const { return m_bytesLastSecond; }
    int RemainingSeconds() const { return m_remainingSeconds; }

private:
    int m_total = 0;
    int m_received = 0;
    int m_percent = 0;
    uint32_t m_sampleTime = 0;
    int m_bytesLastSecond = 0;
    int m_bytesAtSample = 0;
    int m_remainingSeconds = 0;
};
