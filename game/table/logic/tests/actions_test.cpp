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
    EXPECT_EQ(1, m_table.m_soundSuppressed);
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
