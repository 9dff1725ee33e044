// Server messages against the table's state, as tables of cases.
#include "TableFixture.h"

namespace {

class Messages : public TableTest {};

TEST_F(Messages, DoubleMarksByCountAndAnswer) {
    struct Case {
        int callScore, highest, doubles;
        const char* answer;
        int mark, doublesAfter;
    } cases[] = {
        {-1, 2, 0, "False", 1, 0}, {-1, 2, 0, "True", 2, 1}, {-1, 2, 1, "False", 3, 1},
        {-1, 2, 1, "True", 4, 2},  {-1, 2, 2, "True", 0, 2}, {2, 2, 0, "True", 0, 0},
    };
    SeatThree();
    for (const Case& c : cases) {
        CPlayerSeat* seat = m_table.FindSeatByName("1002");
        seat->m_callScore = c.callScore;
        m_table.m_highestScore = c.highest;
        m_table.m_doubles = c.doubles;
        auto* m = WithId<CCallDoubleResultMsg>("1002");
        m->doubleText = c.answer;
        Handle(m);
        EXPECT_EQ(c.mark, m_table.FindSeatByName("1002")->m_doubleMark) << c.doubles << c.answer;
        EXPECT_EQ(c.doublesAfter, m_table.m_doubles);
    }
}

TEST_F(Messages, JiaoFenMovesLandlordOnlyOnHigherScore) {
    SeatThree();
    struct Case {
        const char* id;
        int score;
        const char* landlord;
    } cases[] = {{"1002", 1, "1002"},
                 {"1003", 1, "1002"},
                 {"1001", 2, "1001"},
                 {"1002", 0, "1001"},
                 {"1003", 3, "1003"}};
    for (const Case& c : cases) {
        auto* m = WithId<CCallScoreResultMsg>(c.id);
        m->score = c.score;
        Handle(m);
        ASSERT_NE(nullptr, m_table.FindLandlord());
        EXPECT_EQ(c.landlord, m_table.FindLandlord()->m_id) << c.id << c.score;
    }
}

TEST_F(Messages, LowCardsWarningOnlyWhenCountChangesToOneOrTwo) {
    SeatThree();
    struct Case {
        int before;
        std::vector<CardSpec> play;
        int warning;
    } cases[] = {
        {3, {{5, 0}}, 1},         {2, {}, 0},       {4, {{5, 0}, {5, 1}}, 1}, {5, {{5, 0}}, 0},
        {3, {{5, 0}, {5, 1}}, 1}, {1, {{5, 0}}, 0},
    };
    for (const Case& c : cases) {
        CPlayerSeat* seat = m_table.FindSeatByName("1002");
        seat->m_cardsLeft = c.before;
        seat->m_lowCardsWarning = 0;
        Handle(Play("1002", c.play));
        EXPECT_EQ(c.warning, m_table.FindSeatByName("1002")->m_lowCardsWarning) << c.before;
    }
}

TEST_F(Messages, BombFilmKindCappedAtThree) {
    SeatThree();
    for (int bombs : {0, 2, 3, 4, 9, -7}) {
        m_table.m_effectQueue.clear();
        m_table.m_bombCount = bombs;
        m_table.FindSeatByName("1002")->m_cardsLeft = 17;
        Handle(Play("1002", {{9, 0}, {9, 1}, {9, 2}, {9, 3}}));
        ASSERT_EQ(1u, m_table.m_effectQueue.size());
        const int expected = bombs >= 4 ? 3 : (bombs < 0 ? 0 : bombs);
        EXPECT_EQ(expected, m_table.m_effectQueue.front()) << bombs;
    }
}

TEST_F(Messages, GameResultWinOrLose) {
    struct Case {
        const char* landlord;
        bool myCardsLeft;
        bool landlordShown;
        const char* sound;
    } cases[] = {
        {"1001", false, false, "qtz\\sound\\win.wav"},
        {"1001", true, false, "qtz\\sound\\lose.wav"},
        {"1002", true, true, "qtz\\sound\\win.wav"},
        {"1002", true, false, "qtz\\sound\\lose.wav"},
    };
    for (const Case& c : cases) {
        m_view.m_sounds.clear();
        m_table.ResetTable();
        SeatThree();
        m_table.FindSeatByName(c.landlord)->m_role = 1;
        auto* m = new CGameResultMsg;
        for (int k = 0; k < 3; ++k)
            m->id[k] = std::string("100") + char('1' + k);
        m->score[0] = 40;
        m->total[0] = 300;
        m->hasTotal[0] = 1;
        m->bomb = 2;
        if (c.myCardsLeft) {
            m->numbers[0] = {7};
            m->suits[0] = {1};
            m->hasCards[0] = 1;
        }
        const int landlordSlot = c.landlord[3] - '1';
        if (c.landlordShown && landlordSlot != 0) {
            m->numbers[landlordSlot] = {8};
            m->suits[landlordSlot] = {1};
            m->hasCards[landlordSlot] = 1;
        }
        Handle(m);
        EXPECT_EQ(kStateResult, m_table.m_state);
        EXPECT_EQ(1, m_table.m_messageHold);
        EXPECT_EQ(2, m_table.m_bombCount);
        ASSERT_FALSE(m_view.m_sounds.empty());
        EXPECT_EQ(c.sound, m_view.m_sounds.back()) << c.landlord << c.myCardsLeft;
        EXPECT_EQ(2, m_view.m_reports.back().kind);
    }
}

CReconnectMsg* Restore(const std::string& state, std::vector<int> cardNum,
                       const std::string& now = "1002") {
    auto* m = new CReconnectMsg;
    m->state = state;
    m->nowPlayer = now;
    m->banker = "1003";
    m->stake = "8";
    for (int k = 0; k < 3; ++k) {
        m->id[k] = std::string("100") + char('1' + k);
        m->seat[k] = k;
        m->cardNum[k] = cardNum[k];
        m->jiaoFen[k] = k == 2 ? 3 : -1;
        m->askForLandLord[k] = 0;
    }
    for (int v = 3; v < 3 + cardNum[0] && v <= 15; ++v) {
        m->myNumbers.push_back(v);
        m->mySuits.push_back(0);
    }
    return m;
}

TEST_F(Messages, RestorePlayerStatesAndClock) {
    struct Case {
        const char* text;
        const char* now;
        std::vector<int> cards;
        int state;
        int clock;
        int playTurn;
    } cases[] = {
        {"JiaoFen", "1001", {17, 17, 17}, kStateMyScore, 20000, -1},
        {"JiaoFen", "1002", {17, 17, 17}, kStateOtherScore, 20000, -1},
        {"PlayingCard", "1003", {17, 17, 20}, kStateOtherPlay, 30000, -1},
        {"PlayingCard", "1001", {12, 15, 18}, kStateMyPlay, 20000, 1},
        {"farmerDouble", "1002", {17, 17, 20}, kStateOtherDouble, 20000, -1},
        {"AskForLandLord", "1001", {17, 17, 17}, kStateMyGrab, 20000, -1},
        {"Waiting", "1001", {17, 17, 17}, kStateNoDesk, -1, -1},
    };
    for (const Case& c : cases) {
        m_table.ResetTable();
        m_table.StopClock();
        m_table.m_state = kStateNoDesk;
        Handle(Restore(c.text, c.cards, c.now));
        EXPECT_EQ(c.state, m_table.m_state) << c.text << c.now;
        EXPECT_EQ(c.clock, m_table.m_clockRemaining) << c.text;
        EXPECT_EQ(c.playTurn, m_table.m_playTurn) << c.text;
        EXPECT_EQ(3, m_table.m_playerCount);
        EXPECT_EQ(3, m_table.m_bottomPlaces);
        ASSERT_NE(nullptr, m_table.m_myHand);
        EXPECT_EQ(c.cards[0] > 13 ? 13 : c.cards[0], m_table.m_myHand->GetCardCount());
    }
}

// A restore rebuilds the seats: a hint cycle under way ends with it, and
// the next Hint starts a new search over the restored hand and plays.
TEST_F(Messages, ARestoreEndsTheHintUnderWay) {
    MyTurn({{6, 1}, {9, 1}}, {{5, 0}});
    m_table.OnHint();
    ASSERT_EQ(1, m_table.m_hintFlag);

    CReconnectMsg* restore = Restore("PlayingCard", {13, 17, 19}, "1001");
    restore->lastNumbers[2] = {7};
    restore->lastSuits[2] = {2};
    Handle(restore);
    EXPECT_EQ(0, m_table.m_hintFlag);
    EXPECT_TRUE(m_table.m_firstAnswer.IsEmpty());
    EXPECT_TRUE(m_table.m_hintList.empty());

    ASSERT_EQ(kStateMyPlay, m_table.m_state);
    m_table.ShowPlayButtons(1);
    m_table.OnHint();
    std::string raised;
    for (int i = 0; i < m_table.m_myHand->GetCardCount(); ++i)
        if (m_table.CardAt(i)->IsSelected())
            raised += std::to_string(m_table.CardAt(i)->GetValue()) + " ";
    EXPECT_EQ("8 ", raised);
}

TEST_F(Messages, DeskPlayerInfoSeatsAndLeavers) {
    SeatThree();
    EXPECT_EQ(kStateSeated, m_table.m_state);
    EXPECT_TRUE(m_view.Shown(kBtnStart));
    EXPECT_EQ("n1001", m_link.m_nick);
    // Four players: only three slots.
    m_table.ResetTable();
    auto* four = Desk({"1001", "1002", "1003"});
    four->playerCount = 3;
    Handle(four);
    auto* more = Desk({"1004", "1001", "1002"});
    Handle(more);
    EXPECT_EQ(nullptr, m_table.FindSeatByName("1003"));
    EXPECT_NE(nullptr, m_table.FindSeatByName("1004"));
    // One missing: its record goes and the clock stops.
    m_table.StartClock(20000);
    Handle(Desk({"1001", "1004"}));
    EXPECT_EQ(nullptr, m_table.FindSeatByName("1002"));
    EXPECT_EQ(0, m_table.m_clockRunning);
    // A new memberId replaces my id; the old id's record is no longer mine.
    Handle(Desk({"m7", "1004"}, {}, "m7"));
    EXPECT_EQ("m7", m_table.m_myId);
    EXPECT_EQ(nullptr, m_table.FindSeatByName("1001"));
    ASSERT_NE(nullptr, m_table.MySeat());
    EXPECT_EQ(m_table.MySeat()->m_hand, m_table.m_myHand);
}

// My record dropped by the server while my hand held cards: the hand goes
// with the record instead of pointing into freed memory.
TEST_F(Messages, DeskPlayerInfoWithoutMeClearsMyHand) {
    SeatThree();
    GiveMe({{5, 0}, {6, 0}});
    Handle(Desk({"1002", "1003"}));
    EXPECT_EQ(nullptr, m_table.m_myHand);
    Handle(Desk({"1002", "1003"})); // empties my hand: there is none
    m_table.OnNextPair();
    m_table.OnLButtonDown({500, 600});
    EXPECT_EQ(1, m_view.m_drags);
}

// Leaving the result in match mode without my record sets no ready flag.
TEST_F(Messages, LeavingResultWithoutMyRecord) {
    m_link.m_match = 1;
    Handle(Desk({"1002", "1003"}));
    m_table.m_state = kStateResult;
    m_table.SetGameState(kStateSeated);
    EXPECT_EQ(kStateSeated, m_table.m_state);
    EXPECT_EQ(kStateResult, m_table.m_previousState);
}

TEST_F(Messages, ReachesEveryTurnState) {
    SeatThree();
    struct Case {
        std::function<CMessage*()> make;
        int state;
    } cases[] = {
        {[] { return WithId<CNotifyCallScoreMsg>("1001"); }, kStateMyScore},
        {[] { return WithId<CNotifyCallScoreMsg>("1002"); }, kStateOtherScore},
        {[] { return WithId<CBankerContestNoticeMsg>("1001"); }, kStateMyGrab},
        {[] { return WithId<CBankerContestNoticeMsg>("1003"); }, kStateOtherGrab},
        {[] { return WithId<CNotifyCallDoubleMsg>("1001"); }, kStateMyDouble},
        {[] { return WithId<CNotifyCallDoubleMsg>("1002"); }, kStateOtherDouble},
        {[] { return WithId<CNotifyCardOutMsg>("1001"); }, kStateMyPlay},
        {[] { return WithId<CNotifyCardOutMsg>("1002"); }, kStateOtherPlay},
        {[] { return new CSendCardMsg; }, kStateDealing},
        {[] { return new CStartGameMsg; }, kStateStartEffect},
    };
    for (const Case& c : cases) {
        m_table.m_state = kStateSeated;
        Handle(c.make());
        EXPECT_EQ(c.state, m_table.m_state);
    }
}

TEST_F(Messages, ClockRuleUsesRemainTimeWithinTotal) {
    SeatThree();
    struct Case {
        int remain, expected;
    } cases[] = {{0, 20000}, {5, 5000}, {20, 20000}, {21, 20000}, {-3, 20000}, {2147483647, 20000}};
    for (const Case& c : cases) {
        auto* m = WithId<CNotifyCallScoreMsg>("1002");
        m->remainTime = c.remain;
        Handle(m);
        EXPECT_EQ(c.expected, m_table.m_clockRemaining) << c.remain;
        EXPECT_EQ(20000, m_table.m_clockTotal);
    }
}

// The shown-card correction takes the server's offset off each value.
TEST_F(Messages, ShownCardCorrection) {
    SeatThree();
    m_table.m_showCard = 1;
    m_table.FindSeatByName("1002")->m_cardsLeft = 17;
    // Sender 1002: id mod 4 = 2; suit 1 gives offset 3, suit 3 offset 1.
    Handle(Play("1002", {{10, 1}, {8, 3}}));
    CCardSet* play = m_table.FindSeatByName("1002")->m_lastPlay;
    ASSERT_NE(nullptr, play);
    ASSERT_EQ(2, play->GetCardCount());
    EXPECT_EQ(7, play->GetCard(0)->GetValue());
    EXPECT_EQ(7, play->GetCard(1)->GetValue());
}

} // namespace

namespace {

// The lobby hears the name the table started with and my figures, except
// in a game of kind "3", which reports -1.0 and 0 as the table does outside a
// result (kind 0), whether the result names a total or not. The result's
// score is this game's win or loss: it goes into the money; the total score
// is the result's "Score" when it names one. A result without one reports as
// the table does outside a result (kind 0), which leaves the lobby's total as
// it stands.
TEST_F(TableTest, LobbyReportsCarryTheStartNameAndKeepFiguresOfGameKindThree) {
    struct Case {
        const char* gameType;
        bool total;
        int kind;
        double money, second;
    };
    const Case cases[] = {{"1", true, 2, 140, 260.5},
                          {"1", false, 0, 140, 0},
                          {"3", true, 0, -1.0, 0},
                          {"3", false, 0, -1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameType) + (c.total ? " with a total" : " without"));
        m_table.ResetTable();
        m_view.m_reports.clear();
        auto* validated = new CValidateSuccessMsg;
        validated->gameType = c.gameType;
        Handle(validated);
        // The desk names me by another member id.
        Handle(Desk({"1001x", "1002", "1003"}, {}, "1001x"));
        auto* m = new CGameResultMsg;
        m->id[0] = "1001x";
        m->id[1] = "1002";
        m->id[2] = "1003";
        m->score[0] = 40;
        m->total[0] = 260.5;
        m->hasTotal[0] = c.total;
        // Another player's total is never mine.
        m->total[1] = 77;
        m->hasTotal[1] = 1;
        Handle(m);
        ASSERT_FALSE(m_view.m_reports.empty());
        const TableStatusReport& r = m_view.m_reports.back();
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.name, "1001");
        EXPECT_EQ(r.money, c.money);
        EXPECT_EQ(r.second, c.second);
        // Every way out of the result screen reports the same kind with the
        // money -1.0: the lobby's total is not overwritten by a total the
        // table never had.
        m_table.MySeat()->m_money = -1.0;
        m_table.ReportToLobby();
        EXPECT_EQ(m_view.m_reports.back().kind, c.kind);
        EXPECT_EQ(m_view.m_reports.back().second, c.second);
    }
}

} // namespace
