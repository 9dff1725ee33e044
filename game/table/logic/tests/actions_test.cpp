// The player's actions: play, pass, hint, auto-play and the score buttons.
#include "TableFixture.h"

namespace {

class Actions : public TableTest {
protected:
    void Select(std::vector<CardSpec> cards) {
        for (const CardSpec& c : cards)
            m_table.m_cards[CardIndex(c.number, c.suit)]->SetSelected(1);
    }
    std::string SelectedValues() {
        std::string s;
        for (CardIterator it = m_table.m_myHand->CardsBegin(); it != m_table.m_myHand->CardsEnd();
             ++it)
            if ((*it)->IsSelected()) s += std::to_string((*it)->GetValue()) + " ";
        return s;
    }
};

TEST_F(Actions, SelectionAgainstCardsToBeat) {
    struct Case {
        std::vector<CardSpec> prev, selection;
        const char* box; // null: ChuPai sent
    } cases[] = {
        {{{5, 0}}, {{9, 1}}, nullptr},
        {{{9, 0}}, {{6, 1}}, "您出的牌不可以\n压住上家的牌\n,请重新选择后再出牌"},
        {{{9, 0}}, {{6, 1}, {6, 2}}, "您出的牌型和上家\n的不匹配,\n请重新选择出牌"},
        {{{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, {{6, 1}, {6, 2}, {6, 3}, {6, 0}}, nullptr},
        {{{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
         {{8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}},
         "您出的牌型和上家\n的不匹配,\n请重新选择出牌"},
        {{}, {{8, 1}, {9, 1}}, "不是可以出的牌型\n，请重新选择出牌"},
        {{}, {{8, 1}}, nullptr},
    };
    for (const Case& c : cases) {
        m_table.ResetTable();
        m_table.ResetRound();
        m_view.m_boxes.clear();
        m_link.m_sent.clear();
        MyTurn({{6, 1}, {6, 2}, {6, 3}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}},
               c.prev);
        for (const CardSpec& p : c.prev)
            if (p.number == 6) m_table.m_myHand->RemoveCard(m_table.m_cards[CardIndex(6, 0)]);
        if (c.selection.size() == 4) m_table.m_myHand->AddCard(m_table.m_cards[CardIndex(6, 0)]);
        Select(c.selection);
        m_table.OnPlay();
        if (c.box) {
            ASSERT_EQ(1u, m_view.m_boxes.size());
            EXPECT_EQ(c.box, m_view.m_boxes[0].text);
            EXPECT_EQ(2, m_view.m_boxes[0].countdown);
            EXPECT_EQ(0, m_link.CountSent("ChuPai"));
        } else {
            EXPECT_TRUE(m_view.m_boxes.empty());
            EXPECT_EQ(1, m_link.CountSent("ChuPai"));
            EXPECT_FALSE(m_view.Shown(kBtnPlay));
        }
    }
}

TEST_F(Actions, PlayWithNothingSelectedDoesNothing) {
    MyTurn({{6, 1}, {9, 1}}, {});
    m_table.OnPlay();
    EXPECT_TRUE(m_view.m_boxes.empty());
    EXPECT_EQ(0, m_link.CountSent("ChuPai"));
}

TEST_F(Actions, HintCyclesFirstSecondNothingFirst) {
    MyTurn({{6, 1}, {9, 1}, {4, 2}}, {{5, 0}});
    const char* expected[] = {"6 ", "9 ", "", "6 "};
    // The two is not in the hand; 6 and 9 beat 5, the 4 does not.
    for (const char* e : expected) {
        m_table.OnHint();
        EXPECT_EQ(e, SelectedValues());
    }
}

// A play the server makes for me while the refusal box waits stays my last
// play: the refused play deletes only what was there before the box.
TEST_F(Actions, APlayMadeForMeDuringTheRefusalBoxStays) {
    MyTurn({{6, 1}, {9, 1}, {4, 2}}, {{9, 0}});
    Select({{6, 1}});
    m_view.m_duringBox = [this] {
        m_view.m_duringBox = nullptr;
        Handle(Play("1001", {{4, 2}}));
    };
    m_table.OnPlay();
    ASSERT_EQ(1u, m_view.m_boxes.size());
    EXPECT_EQ(0, m_link.CountSent("ChuPai"));
    CPlayerSeat* me = m_table.MySeat();
    ASSERT_NE(nullptr, me->m_lastPlay);
    ASSERT_EQ(1, me->m_lastPlay->GetCardCount());
    EXPECT_EQ(4, me->m_lastPlay->GetCard(0)->GetValue());
}

// A message between two presses of the hint button replaced the play to
// beat (freeing the one the search started on): the second press starts a
// new cycle on the play the table shows now.
TEST_F(Actions, ASecondHintAfterThePlayToBeatChangedStartsAgain) {
    MyTurn({{6, 1}, {9, 1}, {4, 2}}, {{5, 0}});
    m_table.OnHint();
    EXPECT_EQ("6 ", SelectedValues());
    CPlayerSeat* left = m_table.FindSeatByName("1003");
    left->DeleteLastPlay();
    left->m_lastPlay = new CCardSet;
    left->m_lastPlay->AddCard(m_table.m_cards[CardIndex(3, 0)]);
    m_table.OnHint();
    EXPECT_EQ("4 ", SelectedValues());
    m_table.OnHint();
    EXPECT_EQ("6 ", SelectedValues());
}

TEST_F(Actions, HintWithNothingToBeatPasses) {
    MyTurn({{4, 1}, {3, 2}}, {{12, 0}});
    m_table.OnHint();
    EXPECT_EQ(1, m_link.CountSent("ChuPai"));
    EXPECT_EQ(std::string::npos, m_link.m_sent.back().find("card"));
    // A pass plays nothing here: nothing is left to silence.
    EXPECT_EQ(0, m_table.m_soundSuppressed);
}

// A "BeginChuPai" for me again while a hint cycle is under way starts the
// turn afresh: the next press shows the first candidate, none is skipped.
// The search reads copies of the play and the hand.
TEST_F(Actions, ARepeatedTurnDuringAHintCycleStartsTheHintsAgain) {
    MyTurn({{6, 1}, {9, 1}, {4, 2}}, {{5, 0}});
    m_table.m_myId = "1001";
    m_table.OnHint();
    EXPECT_EQ("6 ", SelectedValues());
    auto* turn = WithId<CNotifyCardOutMsg>("1001");
    turn->remainTime = 20;
    Handle(turn);
    EXPECT_EQ(0, m_table.m_hintFlag);
    EXPECT_EQ(1, m_table.m_searchPlay.GetCardCount());
    EXPECT_EQ(3, m_table.m_searchHand.GetCardCount());
    const char* expected[] = {"6 ", "9 ", "", "6 "};
    for (const char* e : expected) {
        m_table.OnHint();
        EXPECT_EQ(e, SelectedValues());
    }
}

// The server refuses the play I sent while the turn is still mine: the
// selection stays, the play, pass and hint buttons come back as they were
// and the clock runs on; the box says why. My next play goes out. A refusal
// that comes after a later turn, or that answers no play of mine, gives
// nothing back.
TEST_F(Actions, ARefusedPlayGivesTheTurnBack) {
    enum After { kNothing, kAnotherTurn, kNoPlay };
    struct Case {
        After after;
        const char* name;
    };
    const Case cases[] = {{kNothing, "refused at once"},
                          {kAnotherTurn, "refused after the next turn"},
                          {kNoPlay, "refused without a play"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const After after = c.after;
        m_table.ResetTable();
        m_view.m_boxes.clear();
        m_link.m_sent.clear();
        MyTurn({{6, 1}, {9, 1}, {4, 2}}, {{5, 0}});
        m_table.m_myId = "1001";
        m_table.m_turnPlayer = "1001";
        const bool passEnabled = m_view.Enabled(kBtnPass);
        ASSERT_TRUE(passEnabled);
        Select({{9, 1}});
        if (after != kNoPlay) {
            m_table.OnPlay();
            ASSERT_EQ(1, m_link.CountSent("ChuPai"));
            EXPECT_FALSE(m_view.Shown(kBtnPlay));
        }
        m_clock.Advance(3000);
        m_table.OnClockTick();
        const int remaining = m_table.m_clockRemaining;
        if (after == kAnotherTurn) {
            auto* turn = WithId<CNotifyCardOutMsg>("1002");
            turn->remainTime = 20;
            Handle(turn);
        }
        Handle(WithId<CRejectCardOutMsg>("1001"));
        ASSERT_EQ(1u, m_view.m_boxes.size());
        EXPECT_EQ("您出牌超时或者不符合规则！", m_view.m_boxes[0].text);
        if (after == kAnotherTurn) {
            // The later turn decides: nothing comes back.
            EXPECT_FALSE(m_view.Shown(kBtnPlay));
            EXPECT_FALSE(m_view.Shown(kBtnHint));
            EXPECT_EQ(kStateOtherPlay, m_table.m_state);
            continue;
        }
        if (after == kNoPlay) {
            // Nothing was waiting for an answer: the turn stays as it stood.
            EXPECT_EQ(0, m_link.CountSent("ChuPai"));
            EXPECT_EQ(kStateMyPlay, m_table.m_state);
            EXPECT_EQ(0, m_table.m_playPending);
            continue;
        }
        EXPECT_TRUE(m_view.Shown(kBtnPlay) && m_view.Enabled(kBtnPlay));
        EXPECT_TRUE(m_view.Shown(kBtnPass) && m_view.Enabled(kBtnPass));
        EXPECT_TRUE(m_view.Shown(kBtnHint) && m_view.Enabled(kBtnHint));
        EXPECT_EQ("9 ", SelectedValues());
        EXPECT_EQ(1, m_table.m_clockRunning);
        EXPECT_EQ(remaining, m_table.m_clockRemaining) << "the clock goes on where it was";
        m_table.OnPlay();
        EXPECT_EQ(2, m_link.CountSent("ChuPai"));
        EXPECT_NE(std::string::npos, m_link.m_sent.back().find("number=\"9\""));
        // My play's echo: the game goes on.
        Handle(Play("1001", {{9, 1}}));
        EXPECT_EQ(2, m_table.m_myHand->GetCardCount());
        EXPECT_FALSE(m_view.Shown(kBtnPlay));
    }
}

TEST_F(Actions, ScoreButtonsByHighestScore) {
    struct Case {
        int highest;
        bool shown, one, two;
    } cases[] = {{0, true, true, true},
                 {1, true, false, true},
                 {2, true, false, false},
                 {3, false, false, false},
                 {-1, true, true, true}};
    for (const Case& c : cases) {
        m_table.ShowScoreButtons(c.highest);
        EXPECT_EQ(c.shown, m_view.Shown(kBtnScore1)) << c.highest;
        EXPECT_EQ(c.shown, m_view.Shown(kBtnNoScore));
        EXPECT_EQ(c.shown, m_view.Enabled(kBtnScore3));
        EXPECT_EQ(c.one, m_view.Enabled(kBtnScore1));
        EXPECT_EQ(c.two, m_view.Enabled(kBtnScore2));
    }
}

TEST_F(Actions, AutoPlayLeadingPlaysOneSingle) {
    struct Case {
        std::vector<CardSpec> hand;
        std::string played;
    } cases[] = {
        {{{4, 0}, {4, 1}, {7, 2}, {9, 0}}, "number=\"7\""},
        {{{5, 0}, {5, 1}, {8, 2}, {8, 3}, {8, 0}}, "number=\"5\""},
    };
    for (const Case& c : cases) {
        m_table.ResetTable();
        m_link.m_sent.clear();
        MyTurn(c.hand, {});
        m_table.OnAutoPlay();
        ASSERT_EQ(1, m_link.CountSent("ChuPai"));
        ASSERT_EQ(1, m_link.CountSent("AutoPlay"));
        const std::string& chupai = m_link.m_sent[0];
        EXPECT_NE(std::string::npos, chupai.find(c.played)) << chupai;
        EXPECT_EQ(chupai.find("<card"), chupai.rfind("<card")) << chupai;
    }
}

TEST_F(Actions, PassOnlyWhenEnabledInMyTurn) {
    MyTurn({{6, 1}}, {});
    m_table.OnPass(); // free lead: pass is disabled
    EXPECT_EQ(0, m_link.CountSent("ChuPai"));
    m_table.ResetTable();
    MyTurn({{6, 1}}, {{9, 0}});
    m_table.m_myTimeouts = 1;
    m_table.OnPass();
    EXPECT_EQ(1, m_link.CountSent("ChuPai"));
    EXPECT_EQ(0, m_table.m_myTimeouts);
}

} // namespace

namespace {

// The auto-play button is shown pressable from the game's start, and the
// cancel button takes its place while auto-play is on.
TEST_F(Actions, AutoPlayButtonCanBePressedDuringTheGame) {
    SeatThree();
    Handle(new CStartGameMsg);
    EXPECT_TRUE(m_view.Shown(kBtnAutoPlay));
    EXPECT_TRUE(m_view.Enabled(kBtnAutoPlay));
    m_table.m_state = kStateOtherPlay;
    m_table.ShowAutoPlayButton(0);
    EXPECT_FALSE(m_view.Shown(kBtnAutoPlay));
    EXPECT_TRUE(m_view.Shown(kBtnCancelAutoPlay));
    EXPECT_TRUE(m_view.Enabled(kBtnCancelAutoPlay));
    m_table.ShowAutoPlayButton(1);
    EXPECT_TRUE(m_view.Shown(kBtnAutoPlay));
    EXPECT_TRUE(m_view.Enabled(kBtnAutoPlay));
    EXPECT_FALSE(m_view.Shown(kBtnCancelAutoPlay));
}

} // namespace
