// The films and the deal on the injected clock.
#include "SceneFixture.h"

#include <algorithm>

namespace {

class FilmsTest : public SceneTest {
protected:
    // Steps the front film every 5 ms until the queue's length changes;
    // returns the time it took.
    int RunFront() {
        const size_t before = table.m_effectQueue.size();
        int elapsed = 0;
        while (table.m_effectQueue.size() == before && elapsed < 20000) {
            clock.Advance(5);
            elapsed += 5;
            scene.StepFilm();
        }
        return elapsed;
    }
};

} // namespace

TEST_F(FilmsTest, TwoQueuedFilmsPlayInTurnAndABombCountsWhenItEnds) {
    table.m_state = kStateMyPlay;
    scene.QueueEffect(2);
    scene.QueueEffect(kFilmSpring);
    scene.QueueEffect(55); // no film of that kind
    ASSERT_EQ(table.m_effectQueue.size(), 2u);
    scene.StepFilm(); // takes its start time
    int frames = 0, last = -1;
    while (table.m_effectQueue.size() == 2) {
        EXPECT_EQ(table.m_bombCount, 0) << "not before the film ends";
        clock.Advance(5);
        scene.StepFilm();
        if (scene.m_filmFrame != last && scene.m_filmFrame >= 0) ++frames;
        last = scene.m_filmFrame;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(table.m_bombCount, 1);
    EXPECT_EQ(scene.m_filmFrame, -1);
    EXPECT_TRUE(scene.IsFullRedraw());
    EXPECT_EQ(view.m_sounds, (std::vector<std::string>{"qtz\\sound\\bomb.wav"}));
    EXPECT_EQ(table.m_effectQueue.front(), kFilmSpring);
    // The spring: 200 ms a frame, 500 on frame 2, 100 on frame 7; nine steps
    // from no frame to the end, each one taken up to 5 ms late here.
    const int spring = RunFront();
    EXPECT_GE(spring, 200 * 3 + 500 + 200 * 4 + 100);
    EXPECT_LE(spring, 200 * 3 + 500 + 200 * 4 + 100 + 9 * 5);
    EXPECT_TRUE(table.m_effectQueue.empty());
    EXPECT_EQ(table.m_bombCount, 1);
}

TEST_F(FilmsTest, NoBombIsCountedAtTheResult) {
    table.m_state = kStateResult;
    scene.QueueEffect(0);
    scene.StepFilm();
    RunFront();
    EXPECT_EQ(table.m_bombCount, 0);
}

// A pass of mine, however it was made, plays no sound of its own, so it
// silences nothing: the next play, another player's bomb, has its film with
// its sound, and the bomb count and the multiple drawn include it once the
// film ends. A score call's echo stays silent after the sound its press
// played, and the next player's call is heard.
TEST_F(FilmsTest, AfterMyPassAnotherPlayersBombHasItsFilmAndCounts) {
    enum How { kByHand, kByHint, kByTimeOut, kByAutoMove };
    for (How how : {kByHand, kByHint, kByTimeOut, kByAutoMove}) {
        SCOPED_TRACE(how == kByHand      ? "a pass by hand"
                     : how == kByHint    ? "the hint's pass"
                     : how == kByTimeOut ? "the first time-out's pass"
                                         : "auto-play's pass");
        view.m_sounds.clear();
        table.m_effectQueue.clear();
        table.m_bombCount = 0;
        table.m_myTimeouts = 0;
        table.m_soundSuppressed = 0;
        for (CPlayerSeat* seat : table.m_seats) {
            seat->DeleteLastPlay();
            seat->m_cardsLeft = 17;
            seat->m_grabAnswer = -1;
            seat->m_doubleMark = 0;
        }
        table.m_myHand->Clear();
        table.m_myHand->AddCard(Card(4, 1));
        table.m_myHand->AddCard(Card(5, 2));
        // The left seat played the ace of spades; nothing of mine beats it.
        Left()->m_lastPlay = new CCardSet;
        Left()->m_lastPlay->AddCard(Card(14, 0));
        table.m_myId = "1001";
        table.m_state = kStateMyPlay;
        table.m_turnPlayer = "1001";
        table.StartClock(20000);
        table.ShowPlayButtons(1);
        if (how == kByHand) {
            table.OnPass();
        } else if (how == kByHint) {
            table.OnHint();
        } else if (how == kByTimeOut) {
            clock.Advance(20001);
            table.OnClockTick();
        } else {
            table.AutoMove();
        }
        ASSERT_EQ(link.CountSent("ChuPai"), 1);
        link.m_sent.clear();
        // The server's echo of my pass, then the right seat's bomb.
        table.HandleServerMessage(Play("1001", {}));
        table.HandleServerMessage(Play("1002", {{9, 0}, {9, 1}, {9, 2}, {9, 3}}));
        ASSERT_EQ(table.m_effectQueue.size(), 1u) << "the bomb's film was not queued";
        EXPECT_EQ(table.m_effectQueue.front(), 0);
        EXPECT_EQ(Right()->m_filmPending, 1);
        scene.StepFilm();
        RunFront();
        EXPECT_EQ(table.m_bombCount, 1);
        EXPECT_EQ(std::count(view.m_sounds.begin(), view.m_sounds.end(), "qtz\\sound\\bomb.wav"),
                  1);
        const int noGrabs[3] = {-1, -1, -1};
        EXPECT_EQ(GameMultiple(noGrabs, 0, table.m_bombCount), 2 * GameMultiple(noGrabs, 0, 0));
        // The multiple drawn holds the bomb: the digits of 2.
        table.m_state = kStateOtherPlay;
        const RecordingSurface drawn = Redraw();
        const std::vector<Drawn> digits = drawn.Slots(kSlotMultipleDigits);
        ASSERT_EQ(digits.size(), 1u);
        EXPECT_EQ(digits[0].clip.left - digits[0].x,
                  DigitColumnLeft(view.Size(kSlotMultipleDigits).cx, 2));
    }

    // The score call: my press plays its sound, its echo nothing; the next
    // player's call is heard.
    view.m_sounds.clear();
    table.m_state = kStateMyScore;
    table.SendScore(2);
    table.HandleServerMessage([] {
        auto* m = new CCallScoreResultMsg;
        m->id = "1001";
        m->score = 2;
        return m;
    }());
    table.HandleServerMessage([] {
        auto* m = new CCallScoreResultMsg;
        m->id = "1002";
        m->score = 3;
        return m;
    }());
    EXPECT_EQ(view.m_sounds,
              (std::vector<std::string>{"qtz\\sound\\2_f.wav", "qtz\\sound\\3_f.wav"}));
}

TEST_F(FilmsTest, ThePlaneRisesFromTheBottomEdgeUntilPastTheTop) {
    table.m_state = kStateOtherPlay;
    // The logic queues the plane with the play type.
    table.QueueEffect(kFilmPlane1);
    scene.StepFilm();
    std::vector<int> ys;
    while (!table.m_effectQueue.empty() && ys.size() < 200) {
        clock.Advance(56);
        scene.ClearDirtyList();
        RecordingSurface s;
        scene.StepFilm();
        scene.InvalidateAll();
        scene.Compose(s);
        for (const Drawn& d : s.Slots(kSlotPlane)) {
            EXPECT_EQ(d.x, (kW - 120 - 200) / 2);
            ys.push_back(d.y);
        }
    }
    ASSERT_FALSE(ys.empty());
    EXPECT_EQ(ys.front(), kH - 20);
    EXPECT_LT(ys.back(), 0);
    EXPECT_GE(ys.back(), -80);
    EXPECT_EQ(static_cast<int>(ys.size()), (kH + 80) / 20);
    EXPECT_EQ(view.m_sounds, (std::vector<std::string>{"qtz\\sound\\plane.wav"}));
}

// A reconnection resets the table while a film runs: the next film of each
// kind starts from its beginning, the bomb with its sound, the plane from
// the bottom edge.
TEST_F(FilmsTest, AFilmCutByAReconnectionLeavesTheNextOneWhole) {
    struct Case {
        const char* what;
        int kind;
        int stepsBeforeTheCut;
        const char* sound;
    };
    const Case cases[] = {
        {"bomb", 0, 3, "qtz\\sound\\bomb.wav"},
        {"plane", kFilmPlane1, 8, "qtz\\sound\\plane.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.m_sounds.clear();
        table.m_state = kStateOtherPlay;
        table.QueueEffect(c.kind);
        scene.StepFilm();
        for (int step = 0; step < c.stepsBeforeTheCut; ++step) {
            clock.Advance(250);
            scene.StepFilm();
        }
        ASSERT_FALSE(table.m_effectQueue.empty());
        ASSERT_EQ(view.m_sounds.size(), 1u);
        table.ResetTable();
        EXPECT_EQ(scene.m_filmFrame, -1);
        EXPECT_FALSE(scene.m_planeStarted);

        // The next film of the same kind, after the desk came back.
        view.m_sounds.clear();
        table.m_state = kStateOtherPlay;
        table.QueueEffect(c.kind);
        scene.StepFilm();
        std::vector<int> frames, ys;
        while (!table.m_effectQueue.empty() && frames.size() < 200) {
            clock.Advance(250);
            scene.ClearDirtyList();
            scene.StepFilm();
            frames.push_back(scene.m_filmFrame);
            RecordingSurface s;
            scene.InvalidateAll();
            scene.Compose(s);
            for (const Drawn& d : s.Slots(kSlotPlane))
                ys.push_back(d.y);
        }
        EXPECT_EQ(view.m_sounds, (std::vector<std::string>{c.sound}));
        if (c.kind == kFilmPlane1) {
            ASSERT_FALSE(ys.empty());
            EXPECT_EQ(ys.front(), kH - 20);
        } else {
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.front(), 0);
            EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](int f) { return f >= 0; }), 7);
        }
    }
}

TEST_F(FilmsTest, StraightFilmTimings) {
    table.m_state = kStateMyPlay;
    Me()->m_straightFilm = 1;
    std::vector<int> shownFor;
    int frame = -1, since = 0;
    for (int t = 0; t < 3000 && Me()->m_straightFilm; t += 5) {
        scene.StepAnimations();
        if (scene.m_straightFrame[0] != frame) {
            if (frame >= 0) shownFor.push_back(since);
            frame = scene.m_straightFrame[0];
            since = 0;
        }
        clock.Advance(5);
        since += 5;
    }
    // Frames 0 to 6 of the strip, then frame 7, which lies past it and shows
    // nothing, for 100 ms.
    EXPECT_EQ(shownFor, (std::vector<int>{200, 100, 100, 100, 100, 500, 200, 100}));
    EXPECT_EQ(Me()->m_straightFilm, 0);
    EXPECT_EQ(scene.m_straightFrame[0], -1);
}

TEST_F(FilmsTest, AWaitingSeatCountsDownAndItsMarkGoesWithAFullRedraw) {
    table.m_state = kStateOtherPlay;
    table.m_waitingTime = 3000;
    Right()->m_waiting = 1;
    Right()->StartWaiting(clock.TickCount(), 3000);
    clock.Advance(1000);
    scene.StepAnimations();
    EXPECT_EQ(Right()->m_waitLength, 2000);
    EXPECT_FALSE(scene.IsFullRedraw());
    EXPECT_TRUE(Redraw().HasText("2"));
    scene.ClearDirtyList();
    clock.Advance(2001);
    scene.StepAnimations();
    EXPECT_EQ(Right()->m_waiting, 0);
    EXPECT_EQ(Right()->m_waitStart, static_cast<uint32_t>(-1));
    EXPECT_TRUE(scene.IsFullRedraw());
    EXPECT_TRUE(Redraw().Slots(kSlotDrop).empty());
}

namespace {

// Runs a whole deal step by step: for each card index the first and last
// step it was in flight and where it was heading.
struct Flight {
    int left = -1, last = -1, slot = -1;
    TablePoint lastPlace;
};

} // namespace

class DealTest : public SceneTest {
protected:
    std::vector<Flight> Deal() {
        std::vector<Flight> flights(kDealCards);
        table.m_state = kStateDealing;
        scene.PrepareDeal();
        for (int k = 0; k <= kDealLastStep; ++k) {
            table.m_dealStep = k;
            for (CPlayerSeat* seat : table.m_seats) {
                const int left = (k - 6) / 9;
                seat->m_cardsLeft = left > 17 ? 17 : (left < 0 ? 0 : left);
            }
            scene.ClearDirtyList();
            scene.StepDeal();
            for (int i = scene.m_firstDeal; i < scene.m_endDeal; ++i) {
                const CTableScene::InFlight& f = scene.m_inFlight[i - scene.m_firstDeal];
                if (f.x == -1 && f.y == -1) continue;
                if (flights[i].left < 0) flights[i].left = k;
                flights[i].last = k;
                flights[i].slot = f.slot;
                flights[i].lastPlace = {f.x, f.y};
            }
        }
        return flights;
    }
};

TEST_F(DealTest, ACardLeavesEvery3StepsAndLandsWithoutAMingPaiCard) {
    const std::vector<Flight> flights = Deal();
    for (int i = 0; i < kDealCards; ++i) {
        SCOPED_TRACE(i);
        // It leaves once the step passes 3i + 3 and is gone 6 steps later.
        EXPECT_EQ(flights[i].left, 3 * i + 4 > 7 ? 3 * i + 4 : 7);
        EXPECT_LE(flights[i].last, 3 * i + 8);
        EXPECT_EQ(flights[i].slot, i >= kDealHandCards ? kSlotBack2 : kSlotBack);
    }
    // The deck point towards my seat's anchor (seat 1): cards 1, 4, ... go down.
    EXPECT_GT(flights[1].lastPlace.y, (kH - 96) / 2 - 48);
    // The bottom cards end at the top.
    EXPECT_LT(flights[53].lastPlace.y, (kH - 96) / 2 - 48);
    EXPECT_EQ(table.m_bottomPlaces, 3);
    EXPECT_EQ(view.m_sounds.size(), 54u - 2u + 1u);
    // No face was ever in flight.
    for (const Flight& f : flights)
        EXPECT_TRUE(f.slot == kSlotBack || f.slot == kSlotBack2);
}

TEST_F(DealTest, TheMingPaiCardFliesFaceUpToItsRestingPoint) {
    table.m_mingPaiCard = CardIndex(14, 2);
    table.m_mingPaiSeat = 20; // deal index 20 goes to seat number 2
    const std::vector<Flight> flights = Deal();
    EXPECT_EQ(flights[20].slot, kSlotFaces + table.m_mingPaiCard);
    EXPECT_EQ(scene.m_mingPaiPoint.x, kW - 407) << "seat 2 is my right-hand neighbour";
    EXPECT_EQ(flights[19].slot, kSlotBack);
    // Once past it, the deal shows the face at the resting point.
    table.m_dealStep = 100;
    scene.StepDeal();
    RecordingSurface s = Redraw();
    bool resting = false;
    for (const Drawn& d : s.Slots(kSlotFaces + table.m_mingPaiCard))
        resting |= d.x == scene.m_mingPaiPoint.x && d.y == scene.m_mingPaiPoint.y;
    EXPECT_TRUE(resting);
}

// The machine's counters wrap at 2^32 ms and read as negative numbers past
// 2^31: faces, films and the logo's blink run at any time of the counter,
// also across both turns, on a scene whose step times were never set.
namespace {

class WrapRun : public SceneTest {
public:
    void TestBody() override {}
    void Run(uint32_t start) {
        clock.m_now = start;
        table.m_state = kStateMyPlay;
        // The logo blinks every 500 ms.
        scene.StepAnimations();
        const int logo = scene.m_logoFlag;
        clock.Advance(500);
        scene.StepAnimations();
        EXPECT_NE(logo, scene.m_logoFlag);
        // My face bounces ten steps of more than 180 ms and rests; a straight
        // film of eight frames takes 1300 ms.
        Me()->m_filmPending = 1;
        Me()->m_straightFilm = 1;
        for (int ms = 0; ms < 3000; ms += 5) {
            scene.StepAnimations();
            clock.Advance(5);
        }
        EXPECT_EQ(0, Me()->m_filmPending);
        EXPECT_EQ(0, Me()->m_straightFilm);
        // A bomb film plays to its end (1200 ms) and is counted.
        scene.QueueEffect(0);
        for (int ms = 0; ms < 3000 && !table.m_effectQueue.empty(); ms += 5) {
            scene.StepFilm();
            clock.Advance(5);
        }
        EXPECT_TRUE(table.m_effectQueue.empty());
        EXPECT_EQ(1, table.m_bombCount);
    }
};

} // namespace

TEST(FilmsAcrossTheWrap, EveryAnimationRunsNearAndAcrossTheCounterWrap) {
    const uint32_t starts[] = {1000u, 0x7FFFFF00u, 0x80000100u, 0xC0000000u, 0xFFFFFF00u};
    for (uint32_t start : starts) {
        SCOPED_TRACE(start);
        WrapRun run;
        run.Run(start);
    }
}
