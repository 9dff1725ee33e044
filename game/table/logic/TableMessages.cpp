// The server's game-flow messages: seating, dealing, bidding, doubling, the
// plays, the result and the restore after a reconnection.
//
// Every value the server sends is used only within its range: seat numbers
// 0..2, card values and suits that name a card, card counts 0..20, list
// lengths as far as both lists reach. Anything else is ignored.
#include "TableLogic.h"

#include "GameConvert.h"
#include "GameMessages.h"
#include "GameProtocol.h"

#include <memory>

namespace {

// The largest hand at this table: the 17 dealt cards plus the 3 bottom cards the landlord takes
// up.
const int kMaxHandCards = 20;

// A seat number outside 0..2 becomes -1, the mark for "no known seat". Code that derives a
// neighbour from m_seat tests for >= 0 first, because (-1 + 1) % 3 would name seat 0.
int SeatInRange(int seat) {
    return seat >= 0 && seat <= 2 ? seat : -1;
}
// A count out of range becomes 0 rather than the nearest bound: 21 gives 0, not 20. The restore
// then treats the seat as having no cards and lays no last play in front of it.
int CountInRange(int count) {
    return count >= 0 && count <= kMaxHandCards ? count : 0;
}

} // namespace

// Takes ownership, times the ping, then passes the message to the handler for its type. The type
// code alone decides which class each handler casts to, without a check, so a new case must cast
// to the class that belongs to its code.
void CTableLogic::HandleServerMessage(CMessage* message) {
    if (!message) return;
    // Holds the message until this function returns, whichever way a handler leaves. Handlers get
    // a plain pointer that stays valid even while a box runs nested ticks, and they must not
    // delete it.
    std::unique_ptr<CMessage> owned(message);
    // The first message handled after a ping counts as its answer, whatever its type. This comes
    // before the dispatch because OnValidateSuccess sends the ping and clears the flag itself. A
    // ping sent at 5000 and a message received at 5080 give a trip of 80.
    if (m_pingAnswered == 0) {
        int trip = StampDiff(message->receiveTime, m_pingSendTime);
        // Negative when the message had already been received before the ping went out and was
        // still queued. The trip is then recorded as 0 and the ping counts as answered.
        if (trip < 0) {
            trip = 0;
            m_recompose = 1;
        }
        m_roundTrip = trip;
        m_pingAnswered = 1;
    }
    switch (message->type) {
    case kMsgValidateSuccess:
        OnValidateSuccess(message);
        break;
    case kMsgDeskPlayerInfo:
        OnDeskPlayerInfo(message);
        break;
    case kMsgReadyForPlaying:
        OnReadyForPlaying(message);
        break;
    case kMsgGameStart:
        OnGameStart(message);
        break;
    case kMsgSendCard:
        OnSendCard(message);
        break;
    case kMsgBeginJiaoFen: {
        auto* m = static_cast<CNotifyCallScoreMsg*>(message);
        OnBeginTurn(m->id, m->remainTime, kStateMyScore, kStateOtherScore);
        m_recompose = 1;
        break;
    }
    case kMsgJiaoFen:
        OnJiaoFen(message);
        break;
    case kMsgBeginAskForLandLord: {
        auto* m = static_cast<CBankerContestNoticeMsg*>(message);
        OnBeginTurn(m->id, m->remainTime, kStateMyGrab, kStateOtherGrab);
        break;
    }
    case kMsgAskForLandLord:
        OnAskForLandLord(message);
        break;
    case kMsgSendRemainCard:
        OnSendRemainCard(message);
        break;
    case kMsgBeginDouble: {
        auto* m = static_cast<CNotifyCallDoubleMsg*>(message);
        OnBeginTurn(m->id, m->remainTime, kStateMyDouble, kStateOtherDouble);
        break;
    }
    case kMsgDouble:
        OnDouble(message);
        break;
    case kMsgBeginChuPai:
        OnBeginChuPai(message);
        break;
    case kMsgChuPai:
        OnChuPai(message);
        break;
    case kMsgChuPaiFailed:
        OnChuPaiFailed(message);
        break;
    case kMsgAutoPlay:
        OnAutoPlayMessage(message);
        break;
    case kMsgCancelAutoPlay:
        OnCancelAutoPlayMessage(message);
        break;
    case kMsgMingPai:
        OnMingPai(message);
        break;
    case kMsgWaittingPlayer:
        OnWaittingPlayer(message);
        break;
    case kMsgGameResult:
        OnGameResult(message);
        break;
    case kMsgRestorePlayer:
        OnRestorePlayer(message);
        break;
    default:
        OnOtherMessage(message);
        break;
    }
}

void CTableLogic::OnValidateSuccess(CMessage* message) {
    m_gameInfo = static_cast<CValidateSuccessMsg*>(message)->gameType;
    m_link->Send(reinterpret_cast<const unsigned char*>(m_pingText.data()),
                 static_cast<unsigned>(m_pingText.size()));
    // The stamp and the cleared flag belong together: HandleServerMessage measures the next
    // message against this stamp. The current message has passed that test already, so it cannot
    // answer its own ping.
    m_pingSendTime = StampOf(m_clock->Time());
    m_pingAnswered = 0;
    unsigned length = 0;
    unsigned char* text;
    // Three ways to a desk: a VIP player enters the existing game named by the context or creates
    // one with its stake and minimum money, and everybody else asks the server to assign a desk.
    if (m_link->Vip()) {
        if (m_link->EnterExisting())
            text = m_protocol->BuildRequestEnterGame(m_link->GameId(), m_link->RoomId(),
                                                     m_link->VipPassword(), &length);
        else
            text = m_protocol->BuildRequestCreateGame(m_link->PlayerId(), m_link->RoomId(),
                                                      m_link->VipPassword(), m_link->MinMoney(),
                                                      m_link->Stake(), &length);
    } else {
        text = m_protocol->BuildRequestDesk("test", &length);
    }
    SendRequest(text, length);
}

// Brings the three seat records in line with the server's list: records of players who left go
// first, then the listed players are updated or added. My id is taken over before either pass
// because the tests for my own record compare with it.
void CTableLogic::OnDeskPlayerInfo(CMessage* message) {
    auto* m = static_cast<CDeskInfoMsg*>(message);
    // Limits the loops over the message's three-entry arrays: 5 becomes 3 and -1 becomes 0.
    // m_playerCount keeps the value as sent, and the checks for a full desk ask for exactly 3.
    const int count = m->playerCount < 0 ? 0 : (m->playerCount > 3 ? 3 : m->playerCount);
    m_stake = m->stake;
    if (!m->memberId.empty()) {
        m_myId = m->memberId;
        m_view->InvalidateAll();
    }
    // -1 means the server did not send the value, so the setting already known stays.
    if (m->visible != -1) m_visible = m->visible;
    if (m->showCard != -1) m_showCard = m->showCard;
    m_playerCount = m->playerCount;

    // Must run before the list is added, since a new player needs an empty slot. With A, B, C
    // seated and A, C, D listed, B's slot is emptied here and D moves into it; the other way round
    // D would find no place. A departure also stops the clock.
    for (int slot = 0; slot < 3; ++slot) {
        if (!m_seats[slot]) continue;
        bool listed = false;
        for (int k = 0; k < count; ++k)
            listed = listed || m->id[k] == m_seats[slot]->m_id;
        if (!listed) {
            DeleteSeat(slot);
            StopClock();
        }
    }

    bool anyReady = false;
    for (int k = 0; k < count; ++k) {
        anyReady = anyReady || m->ready[k] != 0;
        CPlayerSeat* seat = FindSeatByName(m->id[k]);
        const bool mine = m->id[k] == m_myId;
        if (!seat) {
            // Takes the first empty slot. The slot is only a storage place; the player's position
            // at the desk is m_seat, set below, and the two may differ.
            int slot = 0;
            while (slot < 3 && m_seats[slot])
                ++slot;
            if (slot == 3) continue;
            seat = m_seats[slot] = new CPlayerSeat(m->id[k]);
            seat->m_money = m->money[k];
            if (mine) {
                // m_myHand points to the hand inside my seat record, so it has to be set again
                // wherever that record is created anew; OnRestorePlayer does the same.
                m_myHand = seat->m_hand;
                m_link->SetChatNickName(m->nickName[k]);
            }
        } else if (mine) {
            seat->m_money = m->money[k];
        }
        seat->m_seat = SeatInRange(m->seat[k]);
        seat->m_ready = m->ready[k];
        seat->SetLocation(m->ipLocation[k]);
        seat->SetDetail(m->ipDetail[k]);
        seat->m_sex = m->sex[k];
        seat->SetText(m->nickName[k]);
        seat->m_autoPlay = 0;
        seat->m_cardsLeft = 0;
    }
    ReportToLobby();
    // A start effect under way and the offline state are not overwritten by this message; from
    // every other state the table returns to seated.
    if (m_state != kStateStartEffect && m_state != kStateOffline) SetGameState(kStateSeated);
    EmptyMyHand();

    CPlayerSeat* me = MySeat();
    if (me && !me->m_ready) {
        if (m_link->Match())
            OnStart();
        else
            ShowButtons({kBtnStart}, true, true);
    }
    if (m_playerCount == 3 && !m_clockRunning && anyReady) SetTurnPlayer(m_myId);
    if (m_playerCount == 3 && m_link->Vip() == 0 && m_link->Match()) {
        m_view->CloseGroupPane();
        ShowButtons({kBtnAutoPlay}, true, true);
    }
}

void CTableLogic::OnReadyForPlaying(CMessage* message) {
    auto* m = static_cast<CPlayerReadyMsg*>(message);
    if (m->id == m_myId) ShowButtons({kBtnStart}, false, false);
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (seat) seat->m_ready = 1;
    m_recompose = 1;
    CPlayerSeat* me = MySeat();
    if (me && !me->m_ready && !m_clockRunning && m_playerCount == 3) SetTurnPlayer(m_myId);
    if (seat) ChatLine(seat, ":已经准备");
}

void CTableLogic::OnGameStart(CMessage*) {
    StopClock();
    ShowButtons({kBtnStart}, false, false);
    m_gameStarted = 1;
    // Auto-play stays within the player's reach for the whole game.
    ShowButtons({kBtnAutoPlay}, true, true);
    ShowButtons({kBtnSort, kBtnNextPair, kBtnNextTriple}, true, true);
    // With the sound off, or with the effect already under way, neither the effect nor the message
    // hold starts here. When offline, both start but the state code stays offline.
    if (m_state != kStateStartEffect && m_soundOn == 1) {
        if (m_state != kStateOffline) SetGameState(kStateStartEffect);
        Sound("qtz\\sound\\card_sent.wav");
        m_startEffectTicks = 0;
        m_messageHold = 1;
    }
    m_view->InvalidateAll();
    m_recompose = 1;
}

// Clears what the previous game left and turns the message into m_dealList. My hand is only
// emptied here: the cards wait in the list while the table is in the dealing state.
void CTableLogic::OnSendCard(CMessage* message) {
    auto* m = static_cast<CSendCardMsg*>(message);
    StopClock();
    m_sortMode = 0;
    if (m_seats[0] && m_seats[1] && m_seats[2]) {
        for (CPlayerSeat* seat : m_seats) {
            seat->m_callScore = -1;
            seat->m_cardsLeft = 0;
        }
    }
    EmptyMyHand();
    m_dealList.clear();
    // The 54 card objects are reused from game to game, so selection and used marks must be
    // cleared before the list is read. The loop below relies on the used marks to recognise
    // duplicates.
    for (int i = 0; i < kCardIndexCount; ++i) {
        m_cardUsed[i] = 0;
        m_cards[i]->SetSelected(0);
    }
    m_firstAnswer.Clear();
    ClearHint();
    m_highestScore = 0;
    m_doubles = 0;
    m_bottomPlaces = 0;
    m_hintFlag = 0;
    for (int k = 0; k < CSendCardMsg::kMaxCards; ++k) {
        const int index = CardIndex(m->number[k], m->suit[k]);
        // Skips a value and suit that name no card, and a card already listed. If a card comes
        // twice, the second is dropped and the list is one shorter.
        if (index < 0 || m_cardUsed[index]) continue;
        m_dealList.push_back(m_cards[index]);
        m_cardUsed[index] = 1;
    }
    SetGameState(kStateDealing);
    m_dealStep = -1;
    m_myTimeouts = 0;
    // The deal counts its elapsed time in the clock's fields.
    m_clockRemaining = 0;
    m_clockStart = m_clock->TickCount();
    for (CPlayerSeat* seat : m_seats)
        if (seat) seat->m_dealProgress = 0;
    m_pairCursor = m_tripleCursor = 0;
    m_view->PrepareDeal();
}

// remainSeconds is in seconds, total in milliseconds. With a total of 20000, 15 starts the clock
// with 15000 left, while 0, -3 or 25 start a full 20000.
void CTableLogic::StartTurnClock(int total, int remainSeconds) {
    // Seconds past the clock's length start a full clock; no product of an
    // out-of-range value is formed.
    if (remainSeconds > 0 && remainSeconds <= total / 1000)
        StartClockRemaining(total, remainSeconds * 1000);
    else
        StartClock(total);
}

// Common start of a bidding, grabbing or doubling turn; the caller passes the state for my turn
// and the one for another player's. Everybody's turn gets the 20 second clock, but only mine
// brings up buttons. The value of mine also selects the button set, so a new kind of turn needs
// its own branch below.
void CTableLogic::OnBeginTurn(const std::string& id, int remainTime, int mine, int other) {
    SetTurnPlayer(id);
    StartTurnClock(20000, remainTime);
    if (CPlayerSeat* seat = FindSeatByName(id)) {
        // A turn given to a player marked as reconnecting shows that the server counts him in
        // again, so the waiting mark goes and both wait fields return to their "not set" values.
        if (seat->m_waiting) {
            seat->m_waiting = 0;
            seat->m_waitLength = -1;
            seat->m_waitStart = static_cast<uint32_t>(-1);
        }
    }
    const bool me = id == m_myId;
    SetGameState(me ? mine : other);
    if (!me) return;
    if (mine == kStateMyScore)
        ShowScoreButtons(m_highestScore);
    else if (mine == kStateMyGrab)
        ShowGrabButtons(1);
    else if (mine == kStateMyDouble)
        ShowDoubleButtons(m_doubles);
}

void CTableLogic::OnJiaoFen(CMessage* message) {
    auto* m = static_cast<CCallScoreResultMsg*>(message);
    StopClock();
    if (m->id == m_myId)
        ShowButtons({kBtnNoScore, kBtnScore1, kBtnScore2, kBtnScore3}, false, false);
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (seat) seat->m_callScore = m->score;
    // The suppression is good for one sound: it swallows this one and is cleared, so the next
    // message is heard again.
    if (m_soundSuppressed)
        m_soundSuppressed = 0;
    else
        Sound("qtz\\sound\\" + IntToString(m->score) + "_f.wav");
    // Only a strictly higher bid moves the provisional landlord role. After bids of 1, 2 and 0 the
    // second bidder holds role 1 and the highest score is 2; an equal or lower bid changes
    // nothing.
    if (m->score > m_highestScore) {
        m_highestScore = m->score;
        for (CPlayerSeat* s : m_seats)
            if (s) s->m_role = -1;
        if (seat) seat->m_role = 1;
    }
    m_recompose = 1;
}

void CTableLogic::OnAskForLandLord(CMessage* message) {
    auto* m = static_cast<CBankerContestResultMsg*>(message);
    StopClock();
    if (m->id == m_myId) ShowButtons({kBtnGrab, kBtnNoGrab}, false, false);
    const int answer = m->askForLandLord >= 1 ? 1 : 0;
    CPlayerSeat* seat = FindSeatByName(m->id);
    // Each acceptance takes the role from whoever held it, so the last player to accept keeps it.
    // A refusal leaves the roles alone and is only recorded in m_grabAnswer.
    if (answer) {
        for (CPlayerSeat* s : m_seats)
            if (s) s->m_role = -1;
        if (seat) seat->m_role = 1;
        Sound("qtz\\sound\\contest_banker.wav");
    } else {
        Sound("qtz\\sound\\nocontest_banker.wav");
    }
    if (seat) seat->m_grabAnswer = answer;
    m_recompose = 1;
}

void CTableLogic::OnSendRemainCard(CMessage* message) {
    auto* m = static_cast<CSendRemainCardMsg*>(message);
    CPlayerSeat* landlord = FindSeatByName(m->id);
    // This message settles the landlord and overrides the provisional roles from bidding and
    // grabbing.
    for (CPlayerSeat* s : m_seats)
        if (s) s->m_role = -1;
    if (landlord) landlord->m_role = 1;
    const bool mine = m->id == m_myId;
    const int count = m->cardCount < 0 ? 0 : (m->cardCount > 3 ? 3 : m->cardCount);
    for (int k = 0; k < count; ++k) {
        CCard* card = CardOf(m->number[k], m->suit[k]);
        // Stored even when null, so a place whose values name no card is empty and code reading
        // m_bottomCards has to allow for that.
        m_bottomCards[k] = card;
        if (!card || !mine || !m_myHand) continue;
        // Selected cards are drawn raised, so the bottom cards stand out in my hand. For another
        // landlord only the card count changes.
        card->SetSelected(1);
        m_myHand->AddCard(card);
        m_cardUsed[CardIndex(m->number[k], m->suit[k])] = 1;
    }
    if (landlord) landlord->m_cardsLeft = 20;
    SortHands();
    // The cursors are positions in the hand. New cards and sorting shift those positions, so the
    // search for pairs and triples starts from the beginning.
    m_pairCursor = m_tripleCursor = 0;
    m_recompose = 1;
}

// Records an answer as a mark: 1 refused and 2 doubled while nobody had doubled, 3 refused and 4
// doubled after one double. If the first player answers "True" he gets 2 and m_doubles becomes 1;
// a "False" from the next gives 3, a "True" gives 4 and raises m_doubles to 2. Any text other than
// exactly "True" is a refusal.
void CTableLogic::OnDouble(CMessage* message) {
    auto* m = static_cast<CCallDoubleResultMsg*>(message);
    StopClock();
    if (m->id == m_myId)
        ShowButtons({kBtnDouble, kBtnNoDouble, kBtnFollow, kBtnNoFollow}, false, false);
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (!seat) return;
    int mark = 0;
    const bool yes = m->doubleText == "True";
    // The seat whose call equals the highest score gets no mark, and its answer does not raise
    // m_doubles.
    if (seat->m_callScore != m_highestScore) {
        if (m_doubles == 0)
            mark = yes ? 2 : 1;
        else if (m_doubles == 1)
            mark = yes ? 4 : 3;
        if (mark == 2 || mark == 4) {
            ++m_doubles;
            Sound("qtz\\sound\\double.wav");
        }
    }
    seat->m_doubleMark = mark;
    m_recompose = 1;
}

// Takes refusals off the table and keeps acceptances: double marks 1 and 3 become 0 while 2 and 4
// stay, and a grab answer of 0 becomes -1, "no answer".
void CTableLogic::ClearRefusals() {
    for (CPlayerSeat* s : m_seats) {
        if (!s) continue;
        if (s->m_doubleMark == 1 || s->m_doubleMark == 3) s->m_doubleMark = 0;
        if (s->m_grabAnswer == 0) s->m_grabAnswer = -1;
    }
}

void CTableLogic::OnBeginChuPai(CMessage* message) {
    auto* m = static_cast<CNotifyCardOutMsg*>(message);
    if (CPlayerSeat* seat = FindSeatByName(m->id)) {
        if (seat->m_waiting) {
            seat->m_waiting = 0;
            seat->m_waitLength = -1;
            seat->m_waitStart = static_cast<uint32_t>(-1);
        }
        // The play this player made last time round goes when his turn comes again. On my turn
        // this happens before CardsToBeat is asked.
        seat->DeleteLastPlay();
    }
    StopClock();
    SetTurnPlayer(m->id);
    // Counts turns from -1, so the first turn of play is 0 and gets 30 seconds, later ones 20. The
    // refusals stay visible during the first turn and go at turn 1. Only 0 and 1 matter here, and
    // the limit of 1000 just stops the count from growing.
    if (m_playTurn < 1000) ++m_playTurn;
    if (m_playTurn == 0) {
        StartTurnClock(30000, m->remainTime);
    } else {
        if (m_playTurn == 1) ClearRefusals();
        StartTurnClock(20000, m->remainTime);
    }
    // A new turn: no play waits for its answer, and a hint cycle of the
    // turn before ends (the next press starts with the first candidate).
    m_playPending = 0;
    m_hintFlag = 0;
    ClearHint();
    if (m->id != m_myId) {
        SetGameState(kStateOtherPlay);
        return;
    }
    SetGameState(kStateMyPlay);
    CPlayerSeat* me = MySeat();
    if (!me || !me->m_autoPlay) ShowPlayButtons(1);
    // -1 was left by cancelling auto-play; the count of my timeouts starts again with this turn.
    if (m_myTimeouts == -1) m_myTimeouts = 0;
    // Emptied before the search so that an answer from an earlier turn cannot be taken for one to
    // this play.
    m_firstAnswer.Clear();
    CCardSet* previous = CardsToBeat();
    // With a play to beat, the search runs at once, and if it leaves no first answer the play
    // button is disabled. With nothing to beat, no search is needed and the button stays usable.
    if (previous && m_myHand) {
        StartSearch(previous, false);
        if (m_firstAnswer.IsEmpty()) m_view->EnableButton(kBtnPlay, false);
    }
}

// The shown-card correction: with ShowCard 1 the server adds to each value
// (id mod 4 + suit) mod 4, where id is the sender's numeric player id; the
// table takes it off again.
int CTableLogic::CorrectShownValue(const std::string& id, int number, int suit) const {
    // The remainder of a negative id is negative in C++, so 4 is added before the second remainder
    // to bring it into 0..3. For id 10007 and suit 2 the offset is (3 + 2) % 4 = 1, and a sent
    // value of 10 becomes 9.
    const int idRemainder = StringToInt(id) % 4;
    const int offset = ((idRemainder + 4) % 4 + (suit & 3)) % 4;
    // A value this low names no card either way.
    return number < kLowestCardValue ? number : number - offset;
}

// Chooses the sound by size: 0 cards is a pass, then 1 to 2, 3 to 5, and 6 or more; exactly six
// belongs to the last group.
void CTableLogic::PlaySoundFor(int cardCount) {
    if (cardCount == 0)
        Sound("qtz\\sound\\pass.wav");
    else if (cardCount <= 2)
        Sound("qtz\\sound\\card_out_less_than_3.wav");
    else if (cardCount <= 5)
        Sound("qtz\\sound\\card_out_less_than_6.wav");
    else
        Sound("qtz\\sound\\card_out_more_than_6.wav");
}

void CTableLogic::QueueBombFilm() {
    // The film number follows the bomb count but stays within 0..3: a count of 5 queues film 3, a
    // count of -1 film 0.
    if (m_bombCount >= 4)
        m_effectQueue.push_back(3);
    else
        QueueEffect(m_bombCount < 0 ? 0 : m_bombCount);
}

// Lays a player's cards on the table and follows up the count, the films, the sounds and the next
// seat. A message without cards is a pass and takes the same path. For my own play it is also the
// server's confirmation: only now do the cards leave my hand.
void CTableLogic::OnChuPai(CMessage* message) {
    auto* m = static_cast<CCardOutResultMsg*>(message);
    StopClock();
    const bool mine = m->id == m_myId;
    if (mine) {
        m_hintFlag = 0;
        ClearHint();
        ShowPlayButtons(0);
        m_playPending = 0;
    }
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (!seat) {
        m_recompose = 1;
        return;
    }
    // After a pass the set exists but is empty, which differs from null, where nothing is recorded
    // for the seat. Code reading m_lastPlay must handle both.
    if (!seat->m_lastPlay)
        seat->m_lastPlay = new CCardSet;
    else
        seat->m_lastPlay->Clear();
    CCardSet* play = seat->m_lastPlay;
    const size_t count = m->numbers.size() < m->suits.size() ? m->numbers.size() : m->suits.size();
    for (size_t k = 0; k < count; ++k) {
        int number = m->numbers[k];
        // The correction must come before CardIndex, or the wrong card would be looked up, taken
        // from my hand and shown.
        if (m_showCard == 1) number = CorrectShownValue(m->id, number, m->suits[k]);
        const int index = CardIndex(number, m->suits[k]);
        if (index < 0) continue;
        if (mine && m_myHand) m_myHand->RemoveCard(m_cards[index]);
        play->AddCard(m_cards[index]);
        m_cardUsed[index] = 1;
    }
    // Counted from the set, not from the message, so entries that name no card do not lower the
    // player's card count.
    const int played = play->GetCardCount();
    if (played > 0) ++seat->m_plays;
    const int before = seat->m_cardsLeft;
    seat->m_cardsLeft = before - played;
    // The count does not go below 0, and reaching it marks the round as having a finisher. The
    // warning needs a change: going from 4 to 2 cards raises it, while a later pass with 2 cards
    // does not raise it again.
    if (seat->m_cardsLeft <= 0) {
        seat->m_cardsLeft = 0;
        m_someoneFinished = 1;
    } else if (seat->m_cardsLeft != before && seat->m_cardsLeft <= 2) {
        seat->m_lowCardsWarning = 1;
        seat->m_warningFrame = 0;
    }
    const int type = m_rule->Classify(play);
    // Triples with attached cards get a film only from two groups on: 10, 15 or 20 cards with
    // pairs, 8, 12 and so on with singles. A lone triple with a pair (5 cards) or a single (4
    // cards) gets none.
    if ((type == kPlayTripleWithPair && played % 5 == 0 && played >= 10) ||
        (type == kPlayTripleWithSingle && played % 4 == 0 && played >= 8)) {
        seat->m_filmPending = 1;
        QueueEffect(type);
    }
    // Straights are flagged on the seat instead of going through the effect queue.
    if (type == kPlayStraight || type == kPlayPairStraight || type == kPlayTripleStraight) {
        seat->m_filmPending = 1;
        seat->m_straightFilm = 1;
    }
    const bool bomb = type == kPlayBomb || type == kPlayRocket;
    if (mine) {
        SortHands();
        m_pairCursor = m_tripleCursor = 0;
        if (bomb) {
            seat->m_filmPending = 1;
            QueueBombFilm();
        } else {
            PlaySoundFor(played);
        }
        // A suppressed play by another player loses both its sound and its bomb film; the flag is
        // used up by that one play. The branch for my own play does not look at it.
        StopClock();
    } else if (m_soundSuppressed) {
        m_soundSuppressed = 0;
    } else if (bomb) {
        seat->m_filmPending = 1;
        QueueBombFilm();
    } else {
        PlaySoundFor(played);
    }
    // The next player's old play is cleared because he is to move; after seat 2 comes (2 + 1) % 3
    // = 0. When this play ended the hand nobody moves next, and the plays stay on the table.
    if (seat->m_cardsLeft > 0 && seat->m_seat >= 0) {
        if (CPlayerSeat* next = FindSeatByNumber((seat->m_seat + 1) % 3)) next->DeleteLastPlay();
    }
    m_recompose = 1;
}

void CTableLogic::OnChuPaiFailed(CMessage* message) {
    auto* m = static_cast<CRejectCardOutMsg*>(message);
    // The server refused the play I sent, and the turn is still mine: it
    // goes on as before the play. The cards stay selected and the clock
    // runs on; a later turn from the server decides as usual. Before the
    // box, whose wait may take such a turn.
    if (m_playPending && m->id == m_myId && m_state == kStateMyPlay && m_turnPlayer == m_myId) {
        m_playPending = 0;
        CPlayerSeat* me = MySeat();
        if (!me || !me->m_autoPlay) ShowPlayButtons(1);
        m_view->InvalidateAll();
    }
    Box("您出牌超时或者不符合规则！", "斗地主", kBoxOk | kBoxWarning, 2);
}

void CTableLogic::OnAutoPlayMessage(CMessage* message) {
    auto* m = static_cast<CAutoPlayMsg*>(message);
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (m_view->IsGroupPaneShown() || !seat) return;
    seat->m_autoPlay = 1;
    // At the result the buttons no longer belong to a running turn, so only the seat's mark and
    // the chat line change.
    if (m->id == m_myId && m_state != kStateResult) {
        ShowPlayButtons(0);
        ShowAutoPlayButton(0);
    }
    m_recompose = 1;
    ChatLine(FindSeatByName(m->id), ":已经托管");
}

void CTableLogic::OnCancelAutoPlayMessage(CMessage* message) {
    auto* m = static_cast<CCancelAutoPlayMsg*>(message);
    CPlayerSeat* seat = FindSeatByName(m->id);
    if (m_view->IsGroupPaneShown() || !seat) return;
    seat->m_autoPlay = 0;
    ChatLine(seat, ":已取消托管");
    if (m->id == m_myId) {
        // -1 marks the cancellation until OnBeginChuPai sets the count to 0 at my next turn.
        m_myTimeouts = -1;
        if (m_state != kStateResult) ShowAutoPlayButton(1);
        // The box runs a modal loop in which seats may be deleted, so everything that uses seat is
        // done before it and only a member of the table is touched afterwards.
        if (m_state == kStateMyPlay) Box("本轮仍旧托管中\n，至下轮才可出牌", "提示", kBoxOk, 5);
    }
    m_recompose = 1;
}

void CTableLogic::OnMingPai(CMessage* message) {
    auto* m = static_cast<CShowCardMsg*>(message);
    // A negative seat value names no seat.
    if (m->index < 0) return;
    m_mingPaiCard = CardIndex(m->number, m->suit);
    m_mingPaiSeat = m->index;
    // The index may run past 2 and is reduced to a seat: 4 names seat 1. m_mingPaiSeat keeps the
    // unreduced value.
    if (CPlayerSeat* seat = FindSeatByNumber(m->index % 3)) seat->m_shownCard = 1;
    m_recompose = 1;
}

void CTableLogic::OnWaittingPlayer(CMessage* message) {
    auto* m = static_cast<CNotyfyWaitingPlayer*>(message);
    // The limit keeps the product within an int: 2147483 seconds is the largest accepted. Zero,
    // negative or larger values leave the previous waiting time in force, 30000 at first.
    if (m->time > 0 && m->time <= 0x7FFFFFFF / 1000) m_waitingTime = m->time * 1000;
    if (CPlayerSeat* seat = FindSeatByName(m->memberId)) {
        seat->m_waiting = 1;
        seat->StartWaiting(m_clock->TickCount(), m_waitingTime);
        ChatLine(seat, ":用户掉线重连中...");
    }
    StopClock();
    // If the first turn of play is interrupted, the count goes back to -1, so the next
    // OnBeginChuPai counts it as the first turn again and gives it 30 seconds.
    if (m_playTurn == 0) m_playTurn = -1;
    m_view->InvalidateAll();
}

void CTableLogic::OnGameResult(CMessage* message) {
    auto* m = static_cast<CGameResultMsg*>(message);
    int effect = 4;
    m_resultKind = -1;
    if (m->chunTianState == 1) {
        m_resultKind = 0;
        effect = 100;
    } else if (m->chunTianState == 2) {
        m_resultKind = 1;
        effect = 101;
    }
    m_effectQueue.push_back(effect);
    for (int k = 0; k < 3; ++k) {
        if (m->bomb != -1) m_bombCount = m->bomb;
        CPlayerSeat* seat = FindSeatByName(m->id[k]);
        if (!seat) continue;
        seat->m_resultScore = m->score[k];
        seat->m_tax = m->tax[k];
        seat->m_hadCardsAtEnd = m->hasCards[k];
        // The hand is replaced by the cards the server lists as left over, so every hand can be
        // shown. My seat's hand is the same object as m_myHand, and the win test below relies on
        // its new contents.
        seat->m_hand->Clear();
        const size_t count =
            m->numbers[k].size() < m->suits[k].size() ? m->numbers[k].size() : m->suits[k].size();
        for (size_t c = 0; c < count; ++c)
            if (CCard* card = CardOf(m->numbers[k][c], m->suits[k][c])) seat->m_hand->AddCard(card);
        SortHands();
        m_pairCursor = m_tripleCursor = 0;
        // score is this game's win or loss; Score, when sent, the total.
        if (seat->m_id == m_myId) {
            // score is added to my money: 1000 with a score of -200 leaves 800. The other players'
            // money is not updated here.
            seat->m_money += m->score[k];
            if (m->hasTotal[k]) {
                seat->m_totalScore = m->total[k];
                seat->m_totalKnown = 1;
            }
        }
    }
    CPlayerSeat* me = MySeat();
    CPlayerSeat* landlord = FindLandlord();
    const bool win = (me && me->m_hand->IsEmpty()) ||
                     (me && me != landlord && landlord && landlord->m_hadCardsAtEnd);
    Sound(win ? "qtz\\sound\\win.wav" : "qtz\\sound\\lose.wav");
    StopClock();
    m_playTurn = 1;
    for (CPlayerSeat* s : m_seats)
        if (s) s->m_autoPlay = 0;
    SetGameState(kStateResult);
    ReportToLobby();
    m_resultFlag = 1;
    m_messageHold = 1;
    m_recompose = 1;
    // Under the group pane nothing is composed, so no result window opens and
    // the result's time never starts: it starts now, and the table goes on
    // after the usual pause instead of holding the messages for good.
    if (m_view->IsGroupPaneShown()) {
        m_resultFlag = 0;
        m_resultShownTime = StampOf(m_clock->Time());
    }
}

// Rebuilds the whole table from one message. The order matters: my id before the seats, which are
// compared with it; all seats before the doubling marks, which need the highest call and every
// seat number; and the card total before the phase, which uses it to tell whether play has begun.
void CTableLogic::OnRestorePlayer(CMessage* message) {
    auto* m = static_cast<CReconnectMsg*>(message);
    m_playerCount = 3;
    m_gameStarted = 1;
    m_stake = m->stake;
    if (!m->memberId.empty()) {
        m_myId = m->memberId;
        m_view->InvalidateAll();
    }
    if (m->visible != -1) m_visible = m->visible;
    if (m->showCard >= 1) m_showCard = m->showCard;
    m_link->SetVip(m->vip);
    // Outside a VIP game the context's game id is cleared, so an earlier one does not remain.
    m_link->SetGameId(m->vip ? m->gameId : std::string());
    m_bombCount = m->bomb;

    // The seats are rebuilt from the message; records left from before go,
    // and with them any hint under way: its search ran over their hands and
    // plays.
    for (int r = 0; r < 3; ++r)
        DeleteSeat(r);
    m_hintFlag = 0;
    ClearHint();
    m_firstAnswer.Clear();
    for (int r = 0; r < 3; ++r) {
        CPlayerSeat* seat = m_seats[r] = new CPlayerSeat(m->id[r]);
        if (m->id[r] == m_myId) {
            m_myHand = seat->m_hand;
            m_link->SetChatNickName(m->nickName[r]);
        }
        seat->m_money = m->money[r];
        seat->m_ready = m->ready[r];
        seat->m_seat = SeatInRange(m->seat[r]);
        seat->m_cardsLeft = CountInRange(m->cardNum[r]);
        seat->SetLocation(m->ipLocation[r]);
        seat->SetDetail(m->ipDetail[r]);
        seat->m_callScore = m->jiaoFen[r];
        seat->m_autoPlay = m->autoPlay[r];
        seat->m_doubleMark = m->multiple[r];
        const int grab = m->askForLandLord[r];
        // Here the server's scale is one higher than the table's: 0, 1 and 2 become -1 (no
        // answer), 0 (refused) and 1 (accepted). Anything else counts as no answer.
        seat->m_grabAnswer = grab >= 0 && grab <= 2 ? grab - 1 : -1;
        seat->m_sex = m->sex[r];
        seat->SetText(m->nickName[r]);
        if (seat->m_callScore > m_highestScore) m_highestScore = seat->m_callScore;
        const bool banker = m->id[r] == m->banker;
        if (banker) seat->m_role = 1;
        // A last play is restored only for a seat that has already laid cards, that is with 1 to
        // 19 left as landlord or 1 to 16 as farmer. The player to move gets none, just as
        // OnBeginChuPai clears his play when his turn starts.
        const int full = banker ? 20 : 17;
        if (m->id[r] != m->nowPlayer && seat->m_cardsLeft > 0 && seat->m_cardsLeft < full) {
            seat->m_lastPlay = new CCardSet;
            const size_t count = m->lastNumbers[r].size() < m->lastSuits[r].size()
                                     ? m->lastNumbers[r].size()
                                     : m->lastSuits[r].size();
            for (size_t c = 0; c < count; ++c) {
                const int index = CardIndex(m->lastNumbers[r][c], m->lastSuits[r][c]);
                if (index < 0) continue;
                seat->m_lastPlay->AddCard(m_cards[index]);
                m_cardUsed[index] = 1;
            }
        }
    }

    int total = 0;
    CPlayerSeat* me = MySeat();
    CPlayerSeat* next = NextSeat();
    CPlayerSeat* previous = PreviousSeat();
    if (me && me->m_seat >= 0 && next && previous) {
        CPlayerSeat* bidder = me;
        if (next->m_callScore == m_highestScore)
            bidder = next;
        else if (previous->m_callScore == m_highestScore)
            bidder = previous;
        int number = bidder->m_seat;
        for (int step = 0; step < 3; ++step) {
            number = (number + 1) % 3;
            CPlayerSeat* seat = FindSeatByNumber(number);
            if (!seat) continue;
            total += seat->m_cardsLeft;
            // The message gives 2 for a double whichever came first. The first one found keeps 2
            // and raises m_doubles from 0 to 1, the second becomes 4 and raises it to 2; every
            // other seat's mark is set to 0.
            const bool doubled = seat->m_callScore < 0 && seat->m_doubleMark == 2;
            if (doubled && m_doubles == 0) {
                seat->m_doubleMark = 2;
                m_doubles = 1;
            } else if (doubled && m_doubles == 1) {
                seat->m_doubleMark = 4;
                m_doubles = 2;
            } else {
                seat->m_doubleMark = 0;
            }
        }
    }

    if (m_myHand) {
        m_myHand->Clear();
        const size_t count =
            m->myNumbers.size() < m->mySuits.size() ? m->myNumbers.size() : m->mySuits.size();
        for (size_t c = 0; c < count; ++c) {
            const int index = CardIndex(m->myNumbers[c], m->mySuits[c]);
            if (index < 0) continue;
            m_myHand->AddCard(m_cards[index]);
            m_cardUsed[index] = 1;
        }
    }
    SortHands();
    m_pairCursor = m_tripleCursor = 0;

    const bool mine = m->nowPlayer == m_myId;
    CPlayerSeat* now = FindSeatByName(m->nowPlayer);
    // Sets state, turn player and a full clock for the phase named by the server. A name not
    // listed here leaves all three as they were.
    if (m->state == "JiaoFen") {
        SetGameState(mine ? kStateMyScore : kStateOtherScore);
        SetTurnPlayer(m->nowPlayer);
        StartClock(20000);
    } else if (m->state == "PlayingCard") {
        SetGameState(mine ? kStateMyPlay : kStateOtherPlay);
        SetTurnPlayer(m->nowPlayer);
        // 17 + 17 + 20 = 54 cards mean nobody has played yet: the count stays before the first
        // turn and the clock gets 30 seconds. With fewer cards play is under way, and the 1 also
        // makes the refusals go below. If a seat could not be placed, total is still 0 and play
        // counts as under way.
        m_playTurn = total == 54 ? -1 : 1;
        StartClock(total == 54 ? 30000 : 20000);
    } else if (m->state == "farmerDouble") {
        SetGameState(mine ? kStateMyDouble : kStateOtherDouble);
        SetTurnPlayer(m->nowPlayer);
        // The player being asked has not answered yet, so his mark is cleared; the grab branch
        // resets his answer to -1 for the same reason.
        if (now) now->m_doubleMark = 0;
        StartClock(20000);
    } else if (m->state == "AskForLandLord") {
        SetGameState(mine ? kStateMyGrab : kStateOtherGrab);
        SetTurnPlayer(m->nowPlayer);
        if (now) now->m_grabAnswer = -1;
        StartClock(20000);
    }
    if (m_playTurn == 1) ClearRefusals();
    m_view->CloseGroupPane();
    CPlayerSeat* meNow = MySeat();
    ShowAutoPlayButton(meNow && meNow->m_autoPlay ? 0 : 1);
    m_bottomPlaces = 3;
    m_recompose = 1;
}
