// A few thousand seeded messages of every kind, with values at and past
// every bound, fed to the table with ticks and actions in between: nothing
// may crash, read out of range or leak (the native build runs under the
// sanitizers).
#include "TableFixture.h"

#include <climits>
#include <random>

namespace {

// Make builds one message of a given kind and fills it through the small pickers. Every draw,
// including the test's own, comes from m_rng, so their order is part of the sequence: one draw
// added or removed changes all that follow.
class RandomMessages : public TableTest {
protected:
    // Each place in the list is equally likely, so repeating a value weights it: {0, 0, 1} gives 1
    // in one draw of three. The list must not be empty, as size() - 1 would then wrap to a huge
    // index.
    int Pick(std::initializer_list<int> values) {
        std::uniform_int_distribution<size_t> d(0, values.size() - 1);
        return *(values.begin() + d(m_rng));
    }
    // Both ends of int catch sums and products that overflow; the small values sit on and beside
    // the limits the table uses, such as 2 and 3 for seats or 20 and 21 for cards left.
    int Value() {
        return Pick({INT_MIN, -1, 0, 1, 2, 3, 4, 7, 15, 16, 17, 18, 20, 21, 54, INT_MAX});
    }
    int CardValue() { return Pick({INT_MIN, -1, 2, 3, 5, 9, 14, 15, 16, 17, 18, INT_MAX}); }
    int Suit() { return Pick({-1, 0, 1, 2, 3, 4, INT_MAX}); }
    // Slots are drawn independently, so one message can name the same player twice, nobody at all,
    // or a player without a record.
    std::string Id() {
        static const char* ids[] = {"1001", "1002", "1003", "1004", "", "m7", "-5"};
        return ids[Pick({0, 1, 2, 3, 4, 5, 6})];
    }
    // The suits are none, as many as the numbers, or one more. With n = 0 that can mean one suit
    // and no number. Sixty cards are far more than the 20 a seat may hold.
    void Cards(std::vector<int>& numbers, std::vector<int>& suits) {
        const int n = Pick({0, 1, 2, 5, 20, 60});
        const int m = Pick({0, n, n + 1});
        for (int i = 0; i < n; ++i)
            numbers.push_back(CardValue());
        for (int i = 0; i < m; ++i)
            suits.push_back(Suit());
    }

    CMessage* Make(int type) {
        switch (type) {
        // All three slots are filled whatever the count says, so a count of -1 or 1 comes with
        // players beyond it.
        case kMsgDeskPlayerInfo: {
            auto* m = new CDeskInfoMsg;
            m->playerCount = Pick({-1, 0, 1, 2, 3});
            // My id is replaced in at most one desk message of three, so that the table often
            // keeps the same record of mine for a while.
            m->memberId = Pick({0, 0, 1}) ? Id() : "";
            m->visible = Value();
            m->showCard = Pick({-1, 0, 1});
            for (int k = 0; k < 3; ++k) {
                m->id[k] = Id();
                m->seat[k] = Value();
                m->ready[k] = Pick({0, 1});
            }
            return m;
        }
        case kMsgSendCard: {
            auto* m = new CSendCardMsg;
            for (int k = 0; k < 17; ++k) {
                m->number[k] = CardValue();
                m->suit[k] = Suit();
            }
            return m;
        }
        case kMsgSendRemainCard: {
            auto* m = new CSendRemainCardMsg;
            m->id = Id();
            // Only eight cards are filled in, while the count can be negative or INT_MAX: it
            // cannot serve as a loop bound unchecked.
            m->cardCount = Pick({-1, 0, 3, 8, INT_MAX});
            for (int k = 0; k < 8; ++k) {
                m->number[k] = CardValue();
                m->suit[k] = Suit();
            }
            return m;
        }
        case kMsgChuPai: {
            auto* m = WithId<CCardOutResultMsg>(Id());
            Cards(m->numbers, m->suits);
            return m;
        }
        case kMsgGameResult: {
            auto* m = new CGameResultMsg;
            for (int k = 0; k < 3; ++k) {
                m->id[k] = Id();
                // The flag is drawn apart from the lists, so it can promise cards that are not
                // there or deny cards that are.
                m->hasCards[k] = Pick({0, 1});
                Cards(m->numbers[k], m->suits[k]);
            }
            m->bomb = Value();
            m->chunTianState = Pick({0, 1, 2, 3});
            return m;
        }
        // The widest message: the state can be a text that names no turn, the current player and
        // the banker need not be among the three ids, and the card counts need not match the
        // lists.
        case kMsgRestorePlayer: {
            auto* m = new CReconnectMsg;
            static const char* states[] = {"JiaoFen", "PlayingCard", "farmerDouble",
                                           "AskForLandLord", "x"};
            m->state = states[Pick({0, 1, 2, 3, 4})];
            m->memberId = Pick({0, 1}) ? Id() : "";
            m->nowPlayer = Id();
            m->banker = Id();
            m->vip = Pick({0, 1});
            m->bomb = Value();
            m->showCard = Value();
            for (int k = 0; k < 3; ++k) {
                m->id[k] = Id();
                m->seat[k] = Value();
                m->cardNum[k] = Value();
                m->jiaoFen[k] = Value();
                m->multiple[k] = Value();
                m->askForLandLord[k] = Value();
                m->autoPlay[k] = Pick({0, 1});
                Cards(m->lastNumbers[k], m->lastSuits[k]);
            }
            Cards(m->myNumbers, m->mySuits);
            Cards(m->bottomNumbers, m->bottomSuits);
            return m;
        }
        case kMsgMingPai: {
            auto* m = new CShowCardMsg;
            m->number = CardValue();
            m->suit = Suit();
            m->index = Value();
            return m;
        }
        case kMsgWaittingPlayer: {
            auto* m = new CNotyfyWaitingPlayer;
            m->memberId = Id();
            m->time = Value();
            return m;
        }
        case kMsgWaittingArrange: {
            auto* m = new CWaittingArrangeMsg;
            m->playerCount = Value();
            return m;
        }
        case kMsgBeginJiaoFen: {
            auto* m = WithId<CNotifyCallScoreMsg>(Id());
            // The rule tested in messages_test.cpp turns 5 into 5000 and anything above the total
            // into the total. INT_MAX times 1000 does not fit an int, so the limit has to be
            // applied before multiplying.
            m->remainTime = Value();
            return m;
        }
        case kMsgBeginAskForLandLord: {
            auto* m = WithId<CBankerContestNoticeMsg>(Id());
            m->remainTime = Value();
            return m;
        }
        case kMsgBeginDouble: {
            auto* m = WithId<CNotifyCallDoubleMsg>(Id());
            m->remainTime = Value();
            return m;
        }
        case kMsgBeginChuPai: {
            auto* m = WithId<CNotifyCardOutMsg>(Id());
            m->remainTime = Value();
            return m;
        }
        case kMsgJiaoFen: {
            auto* m = WithId<CCallScoreResultMsg>(Id());
            m->score = Value();
            return m;
        }
        case kMsgAskForLandLord: {
            auto* m = WithId<CBankerContestResultMsg>(Id());
            m->askForLandLord = Value();
            return m;
        }
        case kMsgDouble: {
            auto* m = WithId<CCallDoubleResultMsg>(Id());
            m->doubleText = Pick({0, 1}) ? "True" : "False";
            return m;
        }
        // For the kinds from here on only the id varies, or nothing does: those messages go in
        // with the values they are constructed with.
        case kMsgReadyForPlaying:
            return WithId<CPlayerReadyMsg>(Id());
        case kMsgAutoPlay:
            return WithId<CAutoPlayMsg>(Id());
        case kMsgCancelAutoPlay:
            return WithId<CCancelAutoPlayMsg>(Id());
        case kMsgChuPaiFailed:
            return WithId<CRejectCardOutMsg>(Id());
        case kMsgGameStart:
            return new CStartGameMsg;
        case kMsgValidateSuccess:
            return new CValidateSuccessMsg;
        case kMsgKickPlayer:
            return new CKickPlayerMsg;
        case kMsgPingData:
            return new CPingDataMsg;
        case kMsgChat:
            return new CChatMsg;
        case kMsgRankTopN:
            return new CRankTopNMsg;
        case kMsgPlayerMoneyNew:
            return new CPlayerMoneyNew;
        case kMsgRemainTime:
            return new CRemainTimeMsg;
        // Any number without a case above becomes an end-of-bet message, so Make returns a message
        // for whatever the test draws.
        default:
            return new CEndBetMsg;
        }
    }

    // A fixed seed makes a failure repeat on the next run. The standard leaves the distributions'
    // method open, so another library may draw a different sequence.
    std::mt19937 m_rng{20240611};
};

TEST_F(RandomMessages, EveryKindAtAndPastEveryBound) {
    // Leaving the result in match mode reaches for my record, which random desk lists often lack.
    m_link.m_match = 1;
    std::uniform_int_distribution<int> type(0, 44);
    // Only 0 to 9 do something, so about half the messages are followed directly by the next one.
    std::uniform_int_distribution<int> action(0, 19);
    for (int i = 0; i < 6000; ++i) {
        // The 6000 steps add up to 150000 on the clock, enough for turn clocks of 20000 or 30000
        // to run out between ticks.
        m_clock.Advance(25);
        m_table.HandleServerMessage(Make(type(m_rng)));
        switch (action(m_rng)) {
        case 0:
            Tick();
            break;
        case 1:
            m_table.OnHint();
            break;
        case 2:
            m_table.OnPlay();
            break;
        case 3:
            m_table.OnPass();
            break;
        case 4:
            m_table.OnNextPair();
            break;
        case 5:
            // The button stays down after this: messages can arrive in the middle of a drag, and
            // the release in case 6 can also come with no press before it.
            m_table.OnLButtonDown({400, 600});
            m_table.OnMouseMove({460, 600});
            break;
        case 6:
            m_table.OnLButtonUp();
            break;
        case 7:
            m_table.AutoMove();
            break;
        case 8:
            // A game result leaves the hold at 1; resetting it at random lets later messages meet
            // both values.
            m_table.m_messageHold = 0;
            break;
        case 9:
            m_table.OnNextTriple();
            break;
        default:
            break;
        }
        // Whatever arrived, my hand is the hand of a living record.
        if (m_table.m_myHand) {
            // m_myHand only points at a hand that belongs to a seat's record. A record removed
            // without clearing the pointer fails here at once, not only when the hand is next
            // used.
            bool owned = false;
            for (CPlayerSeat* seat : m_table.m_seats)
                owned = owned || (seat && seat->m_hand == m_table.m_myHand);
            ASSERT_TRUE(owned);
        }
        // Messages bring seats and counts from INT_MIN to INT_MAX, yet a record may only hold -1
        // to 2 and 0 to 20. Checking after every step ties a failure to the message or action that
        // caused it. Empty places are normal and skipped.
        for (CPlayerSeat* seat : m_table.m_seats) {
            if (!seat) continue;
            ASSERT_GE(seat->m_seat, -1);
            ASSERT_LE(seat->m_seat, 2);
            ASSERT_GE(seat->m_cardsLeft, 0);
            ASSERT_LE(seat->m_cardsLeft, 20);
        }
    }
}

} // namespace
