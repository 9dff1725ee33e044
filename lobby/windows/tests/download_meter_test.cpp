// The download dialog's meter: the percentage from the reported sizes, and
// the speed and remaining time sampled once a second.
#include "DownloadMeter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DownloadMeter, PercentageOfTheAnnouncedTotal) {
    struct Case {
        int total;
        int received;
        int percent;
    } cases[] = {
        {0, 5000, 0}, // no total yet
        {2000000, 0, 0},
        {2000000, 500000, 25},
        {2000000, 19999, 0},    // truncated
        {2000000, 1999999, 99}, // truncated, not rounded
        {2000000, 2000000, 100},
        {2000000, 2100000, 100},    // more than announced
        {INT_MAX, INT_MAX - 1, 99}, // no overflow on the way
    };
    for (const Case& c : cases) {
        DownloadMeter meter;
        meter.SetTotal(c.total, 0);
        meter.SetReceived(c.received);
        EXPECT_EQ(meter.Percent(), c.percent) << c.total << " " << c.received;
    }
}

// One step: at time now the dialog is told received bytes (-1: nothing new)
// and paints; then the speed and the remaining seconds shown.
struct Step {
    unsigned now;
    int received;
    int bytesLastSecond;
    int remaining;
};

TEST(DownloadMeter, RemainingTimeFollowsThePreviousSecondsRate) {
    const int total = 1000000;
    DownloadMeter meter;
    meter.StartClock(0);
    meter.SetTotal(total, 200); // the size is known at 200 ms
    const Step steps[] = {
        {500, 100000, 0, 0},        {1100, 150000, 0, 0},      {1200, -1, 150000, 0},
        {1700, 300000, 150000, 0},  {2200, 400000, 250000, 4}, // 600000 left / 150000
        {2900, 450000, 250000, 4},                             // within the second: unchanged
        {3200, 500000, 100000, 2},                             // 500000 left / 250000
        {4200, -1, 0, 5},                                      // 500000 left / 100000; nothing came
        {5200, 900000, 400000, 5},  // no rate in the last second: unchanged
        {6200, 1000000, 100000, 0}, // 100000 left / 400000
    };
    for (const Step& s : steps) {
        if (s.received >= 0) meter.SetReceived(s.received);
        meter.Sample(s.now);
        EXPECT_EQ(meter.BytesLastSecond(), s.bytesLastSecond) << "at " << s.now;
        EXPECT_EQ(meter.RemainingSeconds(), s.remaining) << "at " << s.now;
    }
}

TEST(DownloadMeter, ASurplusNeverGivesANegativeTime) {
    DownloadMeter meter;
    meter.SetTotal(1000, 0);
    meter.SetReceived(900);
    meter.Sample(1000);
    meter.SetReceived(1100);
    meter.Sample(2000);
    EXPECT_EQ(meter.RemainingSeconds(), 0);
    EXPECT_EQ(meter.Percent(), 100);
}

} // namespace
