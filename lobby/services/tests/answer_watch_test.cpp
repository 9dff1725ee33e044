// The answer watch: overdue only while answers are owed and nothing was
// heard for longer than its limit; each answer settles one owed answer, any
// other frame only restarts the clock; a wrap of the tick count changes
// nothing.
#include "AnswerWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Step {
    const char* what; // "arm", "answer" (an answer heard), "frame" (another frame) or "read"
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
        {"answered: disarmed at once",
         {{"arm", 100, false}, {"answer", 500, false}, {"read", 5000, false}}},
        {"a second request keeps the first one's time",
         {{"arm", 100, false}, {"arm", 900, false}, {"read", 1101, true}}},
        {"two requests, one answer: still owed, its clock from the answer",
         {{"arm", 100, false},
          {"arm", 200, false},
          {"answer", 600, false},
          {"read", 1600, false},
          {"read", 1601, true}}},
        {"an unrelated frame restarts the clock but settles nothing",
         {{"arm", 100, false},
          {"frame", 900, false},
          {"read", 1101, false},
          {"read", 1900, false},
          {"read", 1901, true}}},
        {"armed again after an answer counts afresh",
         {{"arm", 100, false},
          {"answer", 200, false},
          {"arm", 3000, false},
          {"read", 3500, false},
          {"read", 4001, true}}},
        {"across the wrap of the tick count",
         {{"arm", wrap, false}, {"read", wrap + 1000u, false}, {"read", wrap + 1001u, true}}},
        {"heard while idle leaves it idle",
         {{"answer", 10, false}, {"frame", 20, false}, {"read", 90000, false}}},
        {"an answer nobody owed does not settle a later request",
         {{"answer", 10, false}, {"arm", 100, false}, {"read", 1101, true}}},
    };
    for (const Case& c : cases) {
        CAnswerWatch watch;
        for (const Step& s : c.steps) {
            const std::string what = s.what;
            if (what == "arm") {
                watch.Arm(s.now);
                EXPECT_TRUE(watch.Armed()) << c.name;
            } else if (what == "answer" || what == "frame") {
                watch.Heard(s.now, what == "answer");
            } else {
                EXPECT_EQ(s.overdue, watch.Overdue(s.now, 1000)) << c.name << " at " << s.now;
            }
        }
    }
}

} // namespace
