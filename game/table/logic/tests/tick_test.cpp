// The tick with an injected clock: message pacing, ping and watchdog, the
// turn clock's expiry and the reconnection.
#include "TableFixture.h"

namespace {

class Tick : public TableTest {
protected:
    Tick() {
        m_table.SetPingText("<ping/>");
        m_table.SetTimeLimits(8000, 20000);
    }
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            m_clock.Advance(25);
            TableTest::Tick();
        }
    }
    CSendCardMsg* Deal() {
        auto* m = WithId<CSendCardMsg>("1001");
        for (int k = 0; k < 17; ++k) {
            m->number[k] = 3 + k / 4;
            m->suit[k] = k % 4;
        }
        return m;
    }
};

TEST_F(Tick, NormalMessagesWaitThroughTheDeal) {
    SeatThree();
    m_link.Queue(Deal());
    m_link.Queue(WithId<CNotifyCallScoreMsg>("1002"));
    Step();
    EXPECT_EQ(kStateDealing, m_table.m_state);
    Step(167);
    EXPECT_EQ(kStateDealing, m_table.m_state);
    EXPECT_EQ(17, m_table.FindSeatByName("1002")->m_cardsLeft);
    EXPECT_EQ(0, m_table.m_myHand->GetCardCount());
    Step(2);
    EXPECT_EQ(17, m_table.m_myHand->GetCardCount());
    EXPECT_EQ(kStateOtherScore, m_table.m_state);
}

TEST_F(Tick, NormalMessagesWaitThroughTheStartEffectAndTheResult) {
    SeatThree();
    m_link.Queue(new CStartGameMsg);
    m_link.Queue(WithId<CNotifyCallScoreMsg>("1002"));
    Step();
    EXPECT_EQ(kStateStartEffect, m_table.m_state);
    Step(59);
    EXPECT_EQ(kStateStartEffect, m_table.m_state);
    Step(2);
    EXPECT_EQ(kStateOtherScore, m_table.m_state);

    auto* result = new CGameResultMsg;
    result->id[0] = "1001";
    m_link.Queue(result);
    m_link.Queue(Desk({"1001", "1002", "1003"}));
    Step(40);
    EXPECT_EQ(kStateResult, m_table.m_state);
    m_table.m_messageHold = 0; // the player continues
    Step();
    EXPECT_EQ(kStateSeated, m_table.m_state);
}

// A result that arrives while the group pane covers the table is never
// drawn; the table still goes on after the result's pause instead of holding
// the messages for good. Without the pane the pause starts when the result
// is drawn.
TEST_F(Tick, AResultUnderTheGroupPaneGoesOnAfterThePause) {
    for (bool pane : {true, false}) {
        SCOPED_TRACE(pane ? "under the pane" : "without the pane");
        m_table.ResetTable();
        m_table.m_state = kStateNoDesk;
        m_view.m_continues = 0;
        SeatThree();
        m_view.m_groupPane = pane;
        auto* result = new CGameResultMsg;
        result->id[0] = "1001";
        m_link.Queue(result);
        Step();
        ASSERT_EQ(kStateResult, m_table.m_state);
        EXPECT_EQ(1, m_table.m_messageHold);
        Step(5000 / 25 + 2);
        EXPECT_EQ(pane ? 1 : 0, m_view.m_continues);
        EXPECT_EQ(pane ? 0 : 1, m_table.m_resultFlag);
    }
}

TEST_F(Tick, OneImmediateAndOneNormalPerTick) {
    SeatThree();
    for (int i = 0; i < 3; ++i)
        m_link.Queue(WithId<CAutoPlayMsg>("1002"));
    for (int i = 0; i < 3; ++i)
        m_link.Queue(WithId<CPlayerReadyMsg>("1003"));
    Step();
    EXPECT_EQ(2u, m_link.m_immediate.size());
    EXPECT_EQ(2u, m_link.m_normal.size());
}

TEST_F(Tick, PingEveryFiveSecondsAndWatchdog) {
    SeatThree();
    m_table.m_pingAnswered = 1;
    m_table.m_pingSendTime = m_clock.m_now;
    Step(199);
    EXPECT_EQ(0, m_link.CountSent(""));
    Step(1);
    EXPECT_EQ(1, m_link.CountSent(""));
    // Unanswered: no second ping; after time2 the link is cleared.
    Step(799);
    EXPECT_EQ(1, m_link.CountSent(""));
    EXPECT_TRUE(m_link.m_alive);
    Step(2);
    EXPECT_FALSE(m_link.m_alive);
    // The watchdog rests 120 s: the stamp lies ahead.
    EXPECT_GT(StampDiff(m_table.m_pingSendTime, m_clock.m_now), 119000);
}

TEST_F(Tick, WatchdogRestSurvivesTheTimerWrap) {
    SeatThree();
    m_clock.m_now = 0xFFFFF000u;
    m_table.m_pingAnswered = 1;
    m_table.m_pingSendTime = m_clock.m_now + 120000; // resting, across the wrap
    Step(400);
    EXPECT_EQ(0, m_link.CountSent(""));
    EXPECT_TRUE(m_link.m_alive);
}

// A ping that goes out the moment the counter reads 0 is still watched.
TEST_F(Tick, APingSentAtTheCountersZeroIsWatched) {
    SeatThree();
    m_clock.m_now = 0;
    m_table.m_pingAnswered = 1;
    m_table.m_pingSendTime = 0u - 5000u;
    TableTest::Tick();
    ASSERT_EQ(1, m_link.CountSent(""));
    Step(801);
    EXPECT_FALSE(m_link.m_alive);
}

TEST_F(Tick, TimeOutsPassWarnThenAutoPlay) {
    SeatThree();
    GiveMe({{6, 1}, {9, 1}});
    CPlayerSeat* left = m_table.FindSeatByName("1003");
    left->m_lastPlay = new CCardSet;
    left->m_lastPlay->AddCard(m_table.m_cards[CardIndex(5, 0)]);
    m_table.m_state = kStateMyPlay;
    m_table.ShowPlayButtons(1);
    m_table.StartClock(1000);
    Step(41);
    EXPECT_EQ(1, m_link.CountSent("ChuPai"));
    ASSERT_EQ(1u, m_view.m_boxes.size());
    EXPECT_EQ("连续延时两次后将\n进入托管状态", m_view.m_boxes[0].text);
    EXPECT_NE(std::string::npos, m_view.m_chat.back().find(":连续延时两次后将进入托管状态"));
    m_table.ShowPlayButtons(1);
    m_table.StartClock(1000);
    Step(41);
    EXPECT_EQ(1, m_link.CountSent("AutoPlay"));
}

TEST_F(Tick, ClockSoundOnlyInMyLastFiveSeconds) {
    SeatThree();
    for (const char* turn : {"1001", "1002"}) {
        m_view.m_sounds.clear();
        m_table.m_state = kStateOtherScore;
        m_table.SetTurnPlayer(turn);
        m_table.StartClock(8000);
        Step(320);
        int clocks = 0;
        for (const std::string& s : m_view.m_sounds)
            clocks += s == "qtz\\sound\\clock.wav";
        EXPECT_EQ(std::string(turn) == "1001" ? 5 : 0, clocks) << turn;
    }
}

TEST_F(Tick, AutomaticReadyWhenTheClockRunsOut) {
    SeatThree();
    m_table.StartClock(100);
    Step(6);
    EXPECT_EQ(1, m_link.CountSent("ReadyForPlaying"));
}

TEST_F(Tick, ReconnectsEveryTenSecondsDroppingQueuedMessages) {
    SeatThree();
    m_link.m_alive = false;
    m_link.m_connState = kLinkConnecting;
    m_link.Queue(WithId<CPlayerReadyMsg>("1003"));
    Step();
    EXPECT_EQ(kStateOffline, m_table.m_state);
    EXPECT_EQ(1, m_link.m_resets);
    EXPECT_TRUE(m_link.m_normal.empty());
    EXPECT_EQ(1, m_link.CountSent("PlayerInfoValidate"));
    EXPECT_NE(std::string::npos, m_link.m_sent.back().find("2.5"));
    EXPECT_EQ(1u, m_view.m_boxes.size());
    Step(400);
    EXPECT_EQ(1, m_link.m_resets);
    Step(2);
    EXPECT_EQ(2, m_link.m_resets);
    // A kick found in the queue ends the attempt.
    m_link.Queue(WithId<CPlayerReadyMsg>("1003"));
    m_link.Queue(new CKickPlayerMsg);
    m_link.Queue(WithId<CPlayerReadyMsg>("1002"));
    m_table.Reconnect();
    EXPECT_EQ(2, m_link.m_resets);
    EXPECT_EQ(1u, m_link.m_normal.size());
    // Connected: the table is reset to state 0 and goes online.
    m_link.m_connState = kLinkConnected;
    Step();
    EXPECT_EQ(kStateNoDesk, m_table.m_state);
    EXPECT_EQ(1, m_table.m_online);
    EXPECT_EQ(nullptr, m_table.FindSeatByName("1002"));
}

// The sound switch is the player's: a reconnection keeps it, off or on, and
// with it off the desk that comes back plays nothing.
TEST_F(Tick, AReconnectionKeepsTheSoundSetting) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        m_table.ResetTable();
        m_table.m_state = kStateNoDesk;
        m_table.m_online = 1;
        m_link.m_alive = true;
        m_link.m_connState = kLinkConnected;
        m_table.SetSoundOn(on);
        SeatThree();
        m_link.m_alive = false;
        m_link.m_connState = kLinkConnecting;
        Step();
        ASSERT_EQ(kStateOffline, m_table.m_state);
        m_link.m_connState = kLinkConnected;
        Step();
        ASSERT_EQ(1, m_table.m_online);
        EXPECT_EQ(on, m_table.m_soundOn);
        m_view.m_sounds.clear();
        SeatThree();
        Handle(new CStartGameMsg);
        Handle(Play("1002", {{9, 1}}));
        EXPECT_EQ(on ? 2u : 0u, m_view.m_sounds.size());
    }
}

TEST_F(Tick, MalformedVersionSendsAnEmptyVersion) {
    for (const char* setting : {"<v a=\"1\"", "<<<", "", "<v/>"}) {
        m_link.m_sent.clear();
        m_link.m_version = setting;
        m_table.Reconnect();
        ASSERT_EQ(1, m_link.CountSent("PlayerInfoValidate")) << setting;
    }
}

TEST_F(Tick, SlowFirstAnswerAsksAndNoCancels) {
    SeatThree();
    m_link.m_firstPacketPending = true;
    m_link.m_login = m_clock.m_now;
    m_view.m_answer = kAnswerNo;
    Step(320);
    EXPECT_EQ(0, m_view.m_cancels);
    Step(2);
    EXPECT_EQ(1, m_view.m_cancels);
    EXPECT_EQ(0u, m_link.m_login);
}

// A box keeps the tick running; a nested tick that resets the table must
// not leave the waiting handler with a dead seat.
TEST_F(Tick, NestedTickDuringABoxMayResetTheTable) {
    SeatThree();
    GiveMe({{6, 1}});
    CPlayerSeat* left = m_table.FindSeatByName("1003");
    left->m_lastPlay = new CCardSet;
    left->m_lastPlay->AddCard(m_table.m_cards[CardIndex(5, 0)]);
    m_table.m_state = kStateMyPlay;
    m_table.ShowPlayButtons(1);
    m_table.StartClock(100);
    m_view.m_duringBox = [this] {
        m_view.m_duringBox = nullptr;
        m_link.Queue(Desk({"1002", "1003"}));
        m_table.m_state = kStateOtherPlay;
        Step(3);
    };
    Step(6);
    EXPECT_EQ(nullptr, m_table.MySeat());
    EXPECT_EQ(nullptr, m_table.m_myHand);
}

} // namespace
