// The player's buttons: ready, bidding, doubling, play, pass, hint, auto-play
// and sort; the action buttons' visibility, the hand order and the turn clock.
#include "TableLogic.h"

#include "GameConvert.h"
#include "GameProtocol.h"

#include <algorithm>
#include <vector>

namespace {

// The same cards in any order (none counts as empty).
bool SameCards(const CCardSet* a, const CCardSet& b) {
    const int count = a ? a->GetCardCount() : 0;
    if (count != b.GetCardCount()) return false;
    if (count == 0) return true;
    // Card pointers are sorted and compared, so two sets match only when they hold the same card
    // objects; equal values on other objects do not count.
    std::vector<const CCard*> left(a->CardsBegin(), a->CardsEnd());
    std::vector<const CCard*> right(b.CardsBegin(), b.CardsEnd());
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

} // namespace

void CTableLogic::OnStart() {
    // A press that comes in any other state, or when my seat is already ready, is ignored without
    // a message to the server.
    if (m_state != kStateSeated && m_state != kStateStartEffect) return;
    CPlayerSeat* me = MySeat();
    if (!me || me->m_ready) return;
    unsigned length = 0;
    SendRequest(m_protocol->BuildReadyForPlaying(m_myId, &length), length);
    ShowButtons({kBtnStart}, false, false);
    m_view->InvalidateAll();
}

void CTableLogic::SendScore(int score) {
    unsigned length = 0;
    SendRequest(m_protocol->BuildJiaoFen(m_myId, score, &length), length);
    StopClock();
    // My bid is entered at once, without waiting for the server's answer, so the redraw below
    // already shows it.
    if (CPlayerSeat* me = MySeat()) me->m_callScore = score;
    m_view->InvalidateAll();
    ShowButtons({kBtnNoScore, kBtnScore1, kBtnScore2, kBtnScore3}, false, false);
    if (m_soundOn == 1) {
        m_view->PlaySound("qtz\\sound\\" + IntToString(score) + "_f.wav");
        // The bid has just been heard, for example 2_f.wav for a score of 2, so the flag is raised
        // only when the sound was played here.
        m_soundSuppressed = 1;
    }
}

void CTableLogic::SendGrabAnswer(int flag) {
    m_view->ShowButton(kBtnGrab, false);
    m_view->ShowButton(kBtnNoGrab, false);
    unsigned length = 0;
    SendRequest(m_protocol->BuildAskForLandLord(m_myId, flag, &length), length);
}

void CTableLogic::SendDouble(int answer) {
    // One answer serves both pairs; ShowDoubleButtons shows only one of them at a time, and hiding
    // all four saves asking which it was.
    ShowButtons({kBtnDouble, kBtnNoDouble, kBtnFollow, kBtnNoFollow}, false, false);
    unsigned length = 0;
    SendRequest(m_protocol->BuildDouble(m_myId, answer, &length), length);
    StopClock();
    m_view->InvalidateAll();
}

void CTableLogic::OnAutoPlay() {
    Sound("qtz\\sound\\sel.wav");
    // On my turn the move is made first, so the play goes out ahead of the auto-play request.
    if (m_state == kStateMyPlay) AutoMove();
    unsigned length = 0;
    SendRequest(m_protocol->BuildAutoPlay(m_myId, &length), length);
    m_view->InvalidateAll();
}

void CTableLogic::OnCancelAutoPlay() {
    Sound("qtz\\sound\\sel.wav");
    unsigned length = 0;
    SendRequest(m_protocol->BuildCancelAutoPlay(m_myId, &length), length);
}

void CTableLogic::OnSortOrder() {
    Sound("qtz\\sound\\sel.wav");
    // Switches between 0, by value, and 1, by group.
    m_sortMode = 1 - m_sortMode;
    SortHands();
    m_view->InvalidateAll();
}

void CTableLogic::SortHands() {
    if (m_myHand && !m_myHand->IsEmpty()) {
        MarkCardGroups(*m_myHand);
        if (m_sortMode == 0)
            SortByValue(*m_myHand);
        else
            SortByGroup(*m_myHand);
        m_view->InvalidateAll();
    }
    for (int number = 0; number < 3; ++number) {
        CPlayerSeat* seat = FindSeatByNumber(number);
        // My own seat is skipped because m_myHand was sorted above. The other hands are sorted by
        // value whatever m_sortMode says.
        if (!seat || seat->m_id == m_myId || seat->m_hand->IsEmpty()) continue;
        MarkCardGroups(*seat->m_hand);
        SortByValue(*seat->m_hand);
        m_view->InvalidateAll();
    }
}

void CTableLogic::OnPlay() {
    if (m_state != kStateMyPlay || !m_view->IsButtonEnabled(kBtnPlay)) return;
    m_hintFlag = 0;
    ClearHint();
    // Holds the same card objects as my hand, in hand order; nothing is taken out of the hand
    // here.
    CCardSet selection;
    if (m_myHand)
        for (CardIterator it = m_myHand->CardsBegin(); it != m_myHand->CardsEnd(); ++it)
            if ((*it)->IsSelected()) selection.AddCard(*it);
    CCardSet* previous = CardsToBeat();
    if (m_rule->Classify(&selection) != kPlayNone) {
        CCardSet play;
        bool send = true;
        // Before any box: a play the server makes for me while a box waits
        // stays.
        if (CPlayerSeat* me = MySeat()) me->DeleteLastPlay();
        if (previous) {
            // Only kBeats lets the play go. kDoesNotBeat means the right kind but too low, and any
            // other result means the kinds do not match, which decides the box's text.
            const int r = m_rule->Compare(previous, &selection);
            if (r != kBeats) {
                send = false;
                // The box may tick: nothing of the table is held across it.
                Box(r == kDoesNotBeat ? "您出的牌不可以\n压住上家的牌\n,请重新选择后再出牌"
                                      : "您出的牌型和上家\n的不匹配,\n请重新选择出牌",
                    "提示", kBoxOk, 2);
            }
        }
        if (send) {
            selection.CopyTo(play);
            ShowPlayButtons(0);
            unsigned length = 0;
            SendRequest(m_protocol->BuildChuPai(m_myId, play, &length), length);
            // Only the request has gone out: my hand still holds the cards, and this flag marks
            // the play as under way.
            m_playPending = 1;
        }
    } else if (!selection.IsEmpty()) {
        // An empty selection gets no box; the press just does nothing more.
        Box("不是可以出的牌型\n，请重新选择出牌", "提示", kBoxOk, 2);
    }
    m_view->InvalidateAll();
    // Reset even when the play was refused, and also when AutoMove came through here.
    m_myTimeouts = 0;
}

void CTableLogic::OnPass() {
    if (m_state != kStateMyPlay || !m_view->IsButtonEnabled(kBtnPass)) return;
    if (m_myHand) m_myHand->UnselectAll();
    ShowButtons({kBtnPlay, kBtnPass, kBtnHint}, false, false);
    m_hintFlag = 0;
    ClearHint();
    if (CPlayerSeat* me = MySeat()) me->DeleteLastPlay();
    // A pass is the same request as a play, with an empty card set.
    CCardSet pass;
    unsigned length = 0;
    SendRequest(m_protocol->BuildChuPai(m_myId, pass, &length), length);
    m_view->InvalidateAll();
    // Has to stand before StopClock, which clears m_clockRunning and would make this test fail
    // each time.
    if (m_clockRunning) m_myTimeouts = 0;
    StopClock();
    // A pass plays no sound of its own here (its echo plays it): the next
    // play, another player's, keeps its sound and its film.
}

// Starts the candidate search over my hand and puts its first candidate into
// the first answer: the first play that beats previous, or on a free lead the
// first of every candidate (longest first when sorted).
void CTableLogic::StartSearch(CCardSet* previous, bool longestFirst) {
    // The finder works on these kept copies and not on the live sets. SearchStillFits later
    // compares them with the table to see whether the search is still good.
    m_searchPlay.Clear();
    m_searchHand.Clear();
    if (previous) {
        // The result is not used. The call comes before the copy, so that whatever it records in
        // the play is copied too.
        m_rule->Classify(previous);
        previous->CopyTo(m_searchPlay);
    }
    if (m_myHand) m_myHand->CopyTo(m_searchHand);
    m_finder->Start(previous ? &m_searchPlay : nullptr, &m_searchHand, 0);
    if (previous) {
        // Takes one candidate only; OnHint fetches the following ones with further calls of Next.
        m_finder->Next(m_firstAnswer);
        return;
    }
    ClearHint();
    m_finder->CollectAll(m_hintList);
    // m_firstAnswer is left untouched here, so callers clear it beforehand and read an empty
    // answer as nothing found.
    if (m_hintList.empty()) return;
    if (longestFirst) SortCardSets(m_hintList, HasMoreCards);
    m_hintPos = 0;
    m_hintList[0]->CopyTo(m_firstAnswer);
}

bool CTableLogic::SearchStillFits(const CCardSet* previous) const {
    // On a free lead previous is null and m_searchPlay is empty, which SameCards takes as equal.
    return SameCards(previous, m_searchPlay) && SameCards(m_myHand, m_searchHand);
}

void CTableLogic::OnHint() {
    if (m_state != kStateMyPlay || !m_view->IsButtonEnabled(kBtnHint) || !m_myHand) return;
    m_myHand->UnselectAll();
    CCardSet* previous = CardsToBeat();
    m_firstAnswer.Clear();
    // A message between two presses changed the play to beat or my hand:
    // the cycle starts again on what the table shows now.
    if (m_hintFlag != 0 && !SearchStillFits(previous)) m_hintFlag = 0;
    if (m_hintFlag == 0) {
        StartSearch(previous, true);
        // Nothing can be played, so the first press passes. OnPass checks its own button, which
        // ShowPlayButtons enables only when there is a play to beat.
        if (m_firstAnswer.IsEmpty()) {
            OnPass();
            SortHands();
            m_hintFlag = 0;
            return;
        }
        // The answer shares its card objects with my hand, so selecting them here raises them in
        // the hand, where OnPlay looks for selected cards.
        m_firstAnswer.SelectAll();
        m_hintFlag = 1;
    } else {
        m_myHand->UnselectAll();
        if (previous) {
            m_finder->Next(m_firstAnswer);
        } else {
            ++m_hintPos;
            // With three candidates the presses show 0, 1 and 2. The fourth moves m_hintPos to 3
            // and leaves the answer empty, so no card is raised and the flag drops to 0; the fifth
            // press searches again.
            if (m_hintPos < m_hintList.size()) m_hintList[m_hintPos]->CopyTo(m_firstAnswer);
        }
        if (m_firstAnswer.IsEmpty())
            m_hintFlag = 0;
        else
            m_firstAnswer.SelectAll();
    }
    SortHands();
    const int w = m_view->ClientWidth(), h = m_view->ClientHeight();
    // The hand's strip, 413 wide and centred at the bottom: a client width of 1013 gives 300 to
    // 713.
    m_view->AddDirtyRect({(w - 413) / 2, h - 132, (w - 413) / 2 + 413, h});
    m_pairCursor = m_tripleCursor = 0;
    m_view->Compose();
}

void CTableLogic::AutoMove() {
    if (m_state != kStateMyPlay || !m_myHand) return;
    m_myHand->UnselectAll();
    if (!m_clockRunning) return;
    m_firstAnswer.Clear();
    CCardSet* previous = CardsToBeat();
    if (m_hintFlag) return;
    // Unsorted, so on a free lead the move is the first candidate collected, where a hint would
    // offer the longest.
    StartSearch(previous, false);
    if (!m_firstAnswer.IsEmpty()) {
        m_firstAnswer.SelectAll();
        m_hintFlag = 0;
        // Goes through the button's own path, so the play is checked against the previous one like
        // a player's, and it needs the play button enabled.
        OnPlay();
    } else {
        OnPass();
        SortHands();
        m_hintFlag = 0;
    }
}

void CTableLogic::ShowPlayButtons(int flag) {
    ShowButtons({kBtnPlay, kBtnPass, kBtnHint}, false, false);
    // Any flag but 1 only hides the three buttons.
    if (flag != 1) return;
    ShowButtons({kBtnPlay, kBtnHint}, true, true);
    m_view->ShowButton(kBtnPass, true);
    // Whoever leads must play, so the button is then shown but disabled, and OnPass refuses.
    m_view->EnableButton(kBtnPass, CardsToBeat() != nullptr);
}

void CTableLogic::ShowScoreButtons(int highest) {
    ShowButtons({kBtnScore1, kBtnScore2, kBtnScore3, kBtnNoScore}, false, false);
    // Three is the top bid and leaves nothing to offer. With highest 1, button 1 is shown disabled
    // while 2, 3 and no score can be pressed; with 0 or less all four can.
    if (highest >= 3) return;
    ShowButtons({kBtnScore3, kBtnNoScore}, true, true);
    m_view->ShowButton(kBtnScore1, true);
    m_view->EnableButton(kBtnScore1, highest <= 0);
    m_view->ShowButton(kBtnScore2, true);
    m_view->EnableButton(kBtnScore2, highest <= 1);
}

void CTableLogic::ShowGrabButtons(int flag) {
    ShowButtons({kBtnGrab, kBtnNoGrab}, flag == 1, flag == 1);
}

void CTableLogic::ShowDoubleButtons(int mode) {
    const bool follow = mode == 1;
    // Mode 1 offers the follow pair and any other mode the double pair; the pair not offered is
    // hidden in the same call.
    ShowButtons({kBtnDouble, kBtnNoDouble}, !follow, !follow);
    ShowButtons({kBtnFollow, kBtnNoFollow}, follow, follow);
}

void CTableLogic::ShowAutoPlayButton(int flag) {
    // The group pane wins over flag and state: while it is shown, neither button is.
    if (m_view->IsGroupPaneShown()) {
        ShowButtons({kBtnAutoPlay, kBtnCancelAutoPlay}, false, false);
        return;
    }
    if (m_state == kStateResult) return;
    if (flag == 1) {
        ShowButtons({kBtnAutoPlay}, true, true);
        ShowButtons({kBtnCancelAutoPlay}, false, false);
    } else {
        ShowButtons({kBtnCancelAutoPlay}, true, true);
        ShowButtons({kBtnAutoPlay}, false, false);
    }
    m_view->InvalidateAll();
}

void CTableLogic::HideActionButtons(int flag) {
    if (flag == 0) return;
    ShowButtons({kBtnStart, kBtnPass, kBtnHint, kBtnPlay, kBtnScore1, kBtnScore2, kBtnScore3,
                 kBtnNoScore, kBtnDouble, kBtnNoDouble},
                false, false);
    // These two are only disabled, so whichever of them is showing stays in its place.
    m_view->EnableButton(kBtnCancelAutoPlay, false);
    m_view->EnableButton(kBtnAutoPlay, false);
}

void CTableLogic::InvalidateClock() {
    if (!m_view->IsLaidOut()) return;
    // Half the image's width is the clock's width, here and in SetTurnPlayer; the two have to
    // agree or the wrong area is redrawn.
    const int w = m_view->ImageWidth(kSlotClock) / 2, h = m_view->ImageHeight(kSlotClock);
    m_view->AddDirtyRect({m_clockPos.x, m_clockPos.y, m_clockPos.x + w, m_clockPos.y + h});
}

void CTableLogic::StartClock(int ms) {
    StartClockRemaining(ms, ms);
}

void CTableLogic::StartClockRemaining(int total, int remaining) {
    m_clockRunning = 1;
    m_clockTotal = total;
    m_clockRemaining = remaining;
    // The moment at which remaining was right. Total is kept apart for a clock that starts
    // partway, such as 12000 left of 30000.
    m_clockStart = m_clock->TickCount();
    InvalidateClock();
}

void CTableLogic::StopClock() {
    // m_clockTotal keeps its old value, so m_clockRunning is what tells whether the clock counts.
    m_clockRunning = 0;
    m_clockRemaining = -1;
    m_clockStart = static_cast<uint32_t>(-1);
    InvalidateClock();
}

void CTableLogic::SetTurnPlayer(const std::string& id) {
    m_turnPlayer = id;
    const int w = m_view->ClientWidth(), h = m_view->ClientHeight();
    const int cw = m_view->ImageWidth(kSlotClock) / 2, ch = m_view->ImageHeight(kSlotClock);
    if (id == m_myId) {
        // Lies 100 pixels left of the centre: width 1000 and a clock of 60 give 370, where the
        // centre would be 470.
        m_clockPos.x = (w - cw - 200) / 2;
        // At a result the clock sits on the lower edge of the centred result picture, otherwise
        // above my panel.
        if (m_state == kStateResult)
            m_clockPos.y =
                (h - m_view->ImageHeight(kSlotResult)) / 2 + m_view->ImageHeight(kSlotResult);
        else
            m_clockPos.y = h - ch - m_view->ImageHeight(kSlotMyPanel) - 196;
        return;
    }
    CPlayerSeat* me = MySeat();
    CPlayerSeat* seat = FindSeatByName(id);
    // The clock stays where it was when a seat is unknown. Without the test a seat of -1 would
    // pass for a neighbour, since (-1 + 1) % 3 is 0.
    if (!me || !seat || me->m_seat < 0 || seat->m_seat < 0) return;
    // Seats wrap round: from seat 2 the next player is seat 0, on the right, and seat 1 is on the
    // left.
    if (seat->m_seat == (me->m_seat + 1) % 3) {
        m_clockPos.x = w - cw - 336;
        m_clockPos.y = (h - ch) / 2;
    } else if (seat->m_seat == (me->m_seat + 2) % 3) {
        m_clockPos.x = 136;
        m_clockPos.y = (h - ch) / 2;
    }
}
