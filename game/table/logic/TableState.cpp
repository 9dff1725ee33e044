// The table's state code, its seat records and the round and table resets.
#include "TableLogic.h"

#include "GameProtocol.h"

CTableLogic::CTableLogic(ITableView* view, ITableLink* link, ITableClock* clock)
    : m_rule(new CCardRule), m_finder(new CComboFinder), m_view(view), m_link(link), m_clock(clock),
      m_protocol(new CGameProtocol) {
    for (int i = 0; i < kCardIndexCount; ++i) {
        m_cards[i] = new CCard(CardValueOfIndex(i), CardSuitOfIndex(i));
        m_cardUsed[i] = 0;
    }
    m_myId = m_link->PlayerId();
}

CTableLogic::~CTableLogic() {
    DeleteCardSets(m_hintList);
    for (int slot = 0; slot < 3; ++slot)
        DeleteSeat(slot);
    m_finder.reset(); // it reads hands and cards up to its end
    for (CCard* card : m_cards)
        delete card;
}

void CTableLogic::DeleteSeat(int slot) {
    CPlayerSeat* seat = m_seats[slot];
    if (!seat) return;
    // My hand lives in my record: it goes with it.
    if (m_myHand == seat->m_hand) m_myHand = nullptr;
    m_seats[slot] = nullptr;
    delete seat;
}

void CTableLogic::SetGameState(int state) {
    if (m_state == kStateResult) {
        ResetRound();
        if (m_link->Vip() == 0 && m_link->Match() != 0) {
            if (CPlayerSeat* me = MySeat()) me->m_ready = 1;
        }
    }
    m_previousState = m_state;
    m_state = state;
    m_recompose = 1;
}

void CTableLogic::ClearHint() {
    DeleteCardSets(m_hintList);
    m_hintPos = 0;
}

void CTableLogic::EmptyMyHand() {
    if (m_myHand && !m_myHand->IsEmpty()) m_myHand->Clear();
    m_pairCursor = m_tripleCursor = 0;
}

void CTableLogic::ResetRound() {
    for (CPlayerSeat* seat : m_seats) {
        if (!seat) continue;
        seat->DeleteLastPlay();
        seat->m_plays = 0;
        seat->m_cardsLeft = 0;
        seat->m_ready = 0;
        seat->m_callScore = -1;
        seat->m_doubleMark = 0;
        seat->m_grabAnswer = -1;
        seat->m_role = -1;
        seat->m_mark1 = seat->m_mark2 = -1;
        seat->m_autoPlay = 0;
        seat->m_lowCardsWarning = 0;
        seat->m_warningFrame = 0;
        seat->m_waiting = 0;
        seat->m_waitLength = -1;
        seat->m_waitStart = static_cast<uint32_t>(-1);
    }
    m_gameStarted = 0;
    for (int i = 0; i < kCardIndexCount; ++i) {
        m_cards[i]->SetSelected(0);
        m_cardUsed[i] = 0;
    }
    EmptyMyHand();
    if (!m_firstAnswer.IsEmpty()) m_firstAnswer.Clear();
    ClearHint();
    m_highestScore = 0;
    m_doubles = 0;
    m_hintFlag = 0;
    m_playPending = 0;
    m_bottomPlaces = 0;
    m_playTurn = -1;
    m_someoneFinished = 0;
    m_bombCount = 0;
    m_resultKind = -1;
    // A MingPai card belongs to its round.
    m_mingPaiCard = m_mingPaiSeat = -1;
    ShowButtons({kBtnCancelAutoPlay, kBtnAutoPlay, kBtnSort, kBtnNextPair, kBtnNextTriple}, false,
                false);
    for (CCard*& card : m_bottomCards)
        card = nullptr;
    m_bottomTimer = -1;
}

void CTableLogic::ResetTable() {
    for (int slot = 0; slot < 3; ++slot)
        DeleteSeat(slot);
    m_turnPlayer.clear();
    m_betMoney.clear();
    m_playTurn = -1;
    m_waitingTime = 30000;
    m_bombCount = 0;
    m_resultKind = -1;
    m_hintFlag = 0;
    m_bottomPlaces = 0;
    m_sortMode = 0;
    m_gameStarted = 0;
    // The sound switch is the player's setting: a reconnection keeps it.
    m_soundSuppressed = 0;
    m_playPending = 0;
    m_highestScore = 0;
    m_doubles = 0;
    m_playerCount = 0;
    m_myTimeouts = 0;
    for (int& used : m_cardUsed)
        used = 0;
    m_messageHold = 0;
    m_myHand = nullptr;
    m_firstAnswer.Clear();
    ClearHint();
    m_mingPaiCard = m_mingPaiSeat = m_dealStep = -1;
    m_bottomTimer = -1;
    m_startEffectTicks = -1;
    m_someoneFinished = 0;
    for (CCard*& card : m_bottomCards)
        card = nullptr;
    m_stake = "0";
    m_resultFlag = 0;
    m_pressedIndex = -1;
    m_sweeping = 0;
    m_flashCounter = 0;
    m_effectQueue.clear();
    m_dealList.clear();
    m_pairCursor = m_tripleCursor = 0;
    // The frame, step time and plane of a film the reset cut off.
    m_view->ResetFilms();
}

CPlayerSeat* CTableLogic::FindSeatByName(const std::string& id) const {
    for (CPlayerSeat* seat : m_seats)
        if (seat && seat->m_id == id) return seat;
    return nullptr;
}

CPlayerSeat* CTableLogic::FindSeatByNumber(int number) const {
    for (CPlayerSeat* seat : m_seats)
        if (seat && seat->m_seat == number) return seat;
    return nullptr;
}

CPlayerSeat* CTableLogic::FindLandlord() const {
    for (CPlayerSeat* seat : m_seats)
        if (seat && seat->m_role == 1) return seat;
    return nullptr;
}

// Seat numbers are kept only in 0..2, so the arithmetic cannot overflow.
CPlayerSeat* CTableLogic::NextSeat() const {
    CPlayerSeat* me = MySeat();
    if (!me || me->m_seat < 0) return nullptr;
    return FindSeatByNumber((me->m_seat + 1) % 3);
}

CPlayerSeat* CTableLogic::PreviousSeat() const {
    CPlayerSeat* me = MySeat();
    if (!me || me->m_seat < 0) return nullptr;
    return FindSeatByNumber((me->m_seat + 2) % 3);
}

CCardSet* CTableLogic::CardsToBeat() const {
    CPlayerSeat* previous = PreviousSeat();
    if (previous && previous->m_lastPlay && !previous->m_lastPlay->IsEmpty())
        return previous->m_lastPlay;
    CPlayerSeat* next = NextSeat();
    if (next && next->m_lastPlay && !next->m_lastPlay->IsEmpty()) return next->m_lastPlay;
    return nullptr;
}

// ---- helpers shared by the branches and actions

void CTableLogic::SendRequest(unsigned char* text, const unsigned& length) {
    m_link->Send(text, length);
    delete[] text;
}

void CTableLogic::Sound(const std::string& path) {
    if (m_soundOn == 1) m_view->PlaySound(path);
}

void CTableLogic::ChatLine(const CPlayerSeat* seat, const std::string& suffix) {
    const std::string name = (m_visible > 0 && m_visible != 3) ? seat->GetText() : "-";
    m_view->AppendChat("[" + name + "]" + suffix + "\r\n", 0x00FF00);
}

void CTableLogic::Foreground() {
    if (!m_view->IsForeground()) m_view->BringToForeground();
}

int CTableLogic::Box(const std::string& text, const char* caption, int type, int countdown) {
    Foreground();
    return m_view->MessageBox(text, caption, type, countdown, false);
}

void CTableLogic::ReportToLobby() {
    CPlayerSeat* me = MySeat();
    // A game of kind "3" leaves the lobby's figures alone.
    const bool figures = me && m_gameInfo != "3";
    // The lobby writes a result's second amount whatever it is: a result
    // that named no total of mine, or whose figures the lobby keeps,
    // reports as the table does outside a result, which leaves the lobby's
    // figure as it stands.
    const bool total = figures && me->m_totalKnown;
    TableStatusReport report;
    report.kind = m_state == kStateResult && total ? 2 : (m_view->IsLaidOut() ? 0 : 1);
    // The name the table started with: a desk's memberId does not change it.
    report.name = m_link->PlayerId();
    report.money = -1.0;
    if (figures) {
        report.money = me->m_money;
        report.second = me->m_totalScore;
    }
    m_view->ReportToLobby(report);
}

void CTableLogic::ShowButtons(std::initializer_list<int> ids, bool show, bool enable) {
    for (int id : ids) {
        m_view->EnableButton(id, enable);
        m_view->ShowButton(id, show);
    }
}

CCard* CTableLogic::CardOf(int number, int suit) const {
    const int index = CardIndex(number, suit);
    return index < 0 ? nullptr : m_cards[index];
}
