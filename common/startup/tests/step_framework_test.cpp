// The start-up step framework with steps of the test's own: order, failures
// and the decision to go on, the time-out tick, refused threads, the login's
// state codes and the dotted status line.
#include "LoaderBase.h"
#include "LoadingBase.h"
#include "RecordingSequence.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using testwait::WaitFor;

namespace {

// A step whose work is scripted by the test: it reports ok after an
// optional wait for release, and times out like the lobby's steps.
class ScriptedStep : public CLoaderBase {
public:
    explicit ScriptedStep(int ok, bool hold = false, DWORD limit = kTimeLimit)
        : m_ok(ok), m_release(CreateEventA(nullptr, TRUE, hold ? FALSE : TRUE, nullptr)) {
        m_timeLimit = limit;
    }
    ~ScriptedStep() override {
        SetEvent(m_release);
        JoinThread();
        CloseHandle(m_release);
    }
    int Run() override {
        ++runs;
        WaitForSingleObject(m_release, INFINITE);
        if (reports) Notify(m_ok);
        return 0;
    }
    void Tick(int, int*) override { TimeOutTick(); }
    void Release() { SetEvent(m_release); }

    std::atomic<int> runs{0};
    bool reports = true;

private:
    int m_ok;
    HANDLE m_release;
};

TEST(StepFramework, StepsRunOneAfterAnother) {
    ScriptedStep a(1), b(1), c(1);
    RecordingSequence seq;
    for (ScriptedStep* s : {&a, &b, &c}) {
        s->SetObserver(&seq);
        seq.AddLoader(s);
    }
    ASSERT_EQ(1, seq.StartFirst());
    ASSERT_TRUE(WaitFor([&] { return seq.allDone > 0; }, 5000));
    EXPECT_EQ(1, a.runs);
    EXPECT_EQ(1, b.runs);
    EXPECT_EQ(1, c.runs);
    EXPECT_EQ(&c, seq.GetCurrentLoader());
    EXPECT_EQ(0, seq.errors);
}

TEST(StepFramework, AFailedStepStopsTheSequenceUnlessTheDecisionGoesOn) {
    for (int goOn = 0; goOn < 2; ++goOn) {
        ScriptedStep a(1), b(0), c(1);
        RecordingSequence seq;
        seq.goOn = goOn;
        for (ScriptedStep* s : {&a, &b, &c}) {
            s->SetObserver(&seq);
            seq.AddLoader(s);
        }
        ASSERT_EQ(1, seq.StartFirst());
        ASSERT_TRUE(WaitFor([&] { return seq.errors > 0; }, 5000));
        if (goOn) {
            ASSERT_TRUE(WaitFor([&] { return seq.allDone > 0; }, 5000));
            EXPECT_EQ(1, c.runs);
        } else {
            Sleep(100);
            EXPECT_EQ(0, c.runs) << "nothing after a failure";
            EXPECT_EQ(&b, seq.GetCurrentLoader()) << "the failed step stays current";
            EXPECT_EQ(0, seq.allDone);
        }
    }
}

// A step that runs past its limit is reported failed by the owner's tick,
// once: later ticks of a step already given up report nothing more. Timer
// ids other than the sequence's never reach the step.
TEST(StepFramework, TheTimeOutTickReportsOncePerStart) {
    ScriptedStep slow(1, /*hold=*/true, /*limit=*/200);
    slow.reports = false;
    RecordingSequence seq;
    slow.SetObserver(&seq);
    seq.AddLoader(&slow);
    seq.OnTimer(CLoadingBase::kTimerId); // no current step yet: nothing
    ASSERT_EQ(1, seq.StartFirst());
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 900) {
        seq.OnTimer(CLoadingBase::kTimerId + 1);
        seq.OnTimer(CLoadingBase::kTimerId);
        Sleep(10);
    }
    ASSERT_EQ(1u, seq.Reports());
    EXPECT_EQ(0, seq.reports[0].ok);
    EXPECT_EQ(&slow, seq.reports[0].step);
    slow.Release();
}

TEST(StepFramework, OtherTimerIdsNeverTimeAStepOut) {
    ScriptedStep slow(1, true, 100);
    slow.reports = false;
    RecordingSequence seq;
    slow.SetObserver(&seq);
    seq.AddLoader(&slow);
    ASSERT_EQ(1, seq.StartFirst());
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 400) {
        seq.OnTimer(12345);
        Sleep(10);
    }
    EXPECT_EQ(0u, seq.Reports());
}

TEST(StepFramework, NoThreadMeansNoStart) {
    ScriptedStep a(1);
    RecordingSequence seq;
    a.SetObserver(&seq);
    seq.AddLoader(&a);
    CJetThread::s_refuseThreads = true;
    const int started = seq.StartFirst();
    const int withEvent = a.StartWithEvent();
    CJetThread::s_refuseThreads = false;
    EXPECT_EQ(0, started);
    EXPECT_EQ(0, withEvent);
    EXPECT_EQ(nullptr, seq.GetCurrentLoader());
    Sleep(50);
    EXPECT_EQ(0, a.runs);
    // Once threads can be made again the step starts (the event went away).
    EXPECT_EQ(1, a.StartWithEvent());
    EXPECT_EQ(0, a.StartWithEvent()) << "a run event exists";
}

// A step that reports before its start has returned (its thread was
// quicker than the starter): the report still counts, for the step that
// made it, and the sequence goes on to its end.
class QuickStep : public ScriptedStep {
public:
    explicit QuickStep(RecordingSequence& seq) : ScriptedStep(1), m_seq(seq) {}
    int Start() override {
        const int started = ScriptedStep::Start();
        // The starter returns only once the thread has reported.
        reported = WaitFor([this] { return m_seq.Reports() > 0; }, 5000);
        return started;
    }
    bool reported = false;

private:
    RecordingSequence& m_seq;
};

TEST(StepFramework, AStepThatEndsBeforeItsStartReturnsIsReported) {
    RecordingSequence seq;
    QuickStep quick(seq);
    ScriptedStep second(1);
    for (CLoaderBase* s : {static_cast<CLoaderBase*>(&quick), static_cast<CLoaderBase*>(&second)}) {
        s->SetObserver(&seq);
        seq.AddLoader(s);
    }
    ASSERT_EQ(1, seq.StartFirst());
    EXPECT_TRUE(quick.reported);
    ASSERT_TRUE(WaitFor([&] { return seq.allDone > 0; }, 5000));
    EXPECT_EQ(1, second.runs);
    ASSERT_EQ(2u, seq.Reports());
    EXPECT_EQ(&quick, seq.reports[0].step);
    EXPECT_EQ(&second, seq.reports[1].step);
}

TEST(StepFramework, StateCodes) {
    CLoaderBase step;
    EXPECT_EQ(12, step.GetState());
    const struct {
        unsigned code;
        int expected;
    } sequence[] = {{5, 5},  {13, 5},  {1, 1},   {11, 11}, {2, 11}, {3, 11},
                    {0, 11}, {12, 12}, {11, 11}, {4, 4},   {6, 6},  {99, 6}};
    for (const auto& s : sequence) {
        step.SetState(s.code);
        EXPECT_EQ(s.expected, step.GetState()) << "after " << s.code;
    }
}

// The status animation: a dot per call, and past 24 bytes every dot goes.
class DottedStep : public CLoaderBase {
public:
    using CLoaderBase::GrowDots;
};

TEST(StepFramework, DottedStatusLine) {
    DottedStep step;
    step.SetStatusText("ab.c");
    std::vector<std::string> seen;
    for (int i = 0; i < 22; ++i) {
        step.GrowDots();
        seen.push_back(step.GetStatusText());
    }
    EXPECT_EQ("ab.c.", seen[0]);
    EXPECT_EQ("ab.c" + std::string(20, '.'), seen[19]);
    // Past 24 bytes every dot goes, the text's own included.
    EXPECT_EQ("abc", seen[20]);
    EXPECT_EQ("abc.", seen[21]);
}

} // namespace
