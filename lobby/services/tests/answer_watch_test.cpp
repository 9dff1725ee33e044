// The answer watch: overdue only while armed and past its limit; the oldest
// unanswered request counts; anything heard disarms it; a wrap of the tick
// count changes nothing.
#include "AnswerWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Step {
    const char* what; // "arm", "heard" or "read"
    uint32_t now;
    bool overdue; // for "read": the expected answer with the limit 1000
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(AnswerWatch, OverdueOnlyWhileArmedPastTheLimit) {
    const uint32_t wrap = 0xFFFFFF00u; // 256 ms before the count wraps
    const Case cases[] = {
        {"idle: never overdue", {{"read", 0, false}, {"read", 50000, false}}},
        {"armed: within the limit, at it, past it",
         {{"arm", 100, false},
          {"read", 100, false},
          {"read", 1100, false},
          {"read", 1101, true},
          {"read", 90000, true}}},
        {"heard: disarmed at once",
         {{"arm", 100, false}, {"heard", 500, false}, {"read", 5000, false}}},
        {"a second request keeps the first one's time",
         {{"arm", 100, false}, {"arm", 900, false}, {"read", 1101, true}}},
        {"armed again after an answer counts afresh",
         {{"arm", 100, false},
          {"heard", 200, false},
          {"arm", 3000, false},
          {"read", 3500, false},
          {"read", 4001, true}}},
        {"across the wrap of the tick count",
         {{"arm", wrap, false}, {"read", wrap + 1000u, false}, {"read", wrap + 1001u, true}}},
        {"heard while idle leaves it idle", {{"heard", 10, false}, {"read", 90000, false}}},
    };
    for (const Case& c : cases) {
        CAnswerWatch watch;
        for (const Step& s : c.steps) {
            const std::string what = s.what;
            if (what == "arm") {
                watch.Arm(s.now);
                EXPECT_TRUE(watch.Armed()) << c.name;
            } else if (what == "heard") {
                watch.Heard();
                EXPECT_FALSE(watch.Armed()) << c.name;
            } else {
                EXPECT_EQ(s.overdue, watch.Overdue(s.now, 1000)) << c.name << " at " << s.now;
            }
        }
    }
}

} // namespace
