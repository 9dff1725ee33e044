// CTableLogic: the card table without its window. It keeps the state of one
// 斗地主 desk (state code, three seat records, the 54 cards, my hand, the
// plays, bidding and doubling), handles the server's messages, carries out the
// player's actions, runs the 25 ms tick with the turn clock, the keep-alive
// ping and the reconnection, and maps mouse presses onto my hand.
//
// The table window derives from it (or forwards to it): it passes its timer,
// mouse and button commands in and implements ITableView; the game context is
// reached through ITableLink and time through ITableClock.
//
// Threads: the table's user-interface thread only.
//
// Re-entrance: message boxes run modal loops that keep ticking, so a nested
// OnTimer may handle messages, reconnect or ResetTable while a handler waits
// for an answer. Handlers hold no seat pointer or hand iterator across a box
// and look records up again afterwards.
#pragma once

#include "CardRule.h"
#include "CardSet.h"
#include "ComboFinder.h"
#include "PlayerSeat.h"
#include "TableClock.h"
#include "TableLink.h"
#include "TableView.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CMessage;
class CGameProtocol;

// Table state codes.
enum {
    kStateNoDesk = 0,
    kStateSeated = 1,
    kStateStartEffect = 2,
    kStateDealing = 4,
    kStateMyScore = 5,
    kStateOtherScore = 7,
    kStateMyGrab = 8,
    kStateOtherGrab = 9,
    kStateMyDouble = 10,
    kStateOtherDouble = 11,
    kStateMyPlay = 12,
    kStateOtherPlay = 14,
    kStateResult = 15,
    kStateOffline = 16,
};

// Control ids of the table's buttons.
enum {
    kBtnStart = 1000,
    kBtnPlay = 1004,
    kBtnPass = 1005,
    kBtnHint = 1006,
    kBtnScore1 = 1007,
    kBtnScore2 = 1008,
    kBtnScore3 = 1009,
    kBtnNoScore = 1010,
    kBtnCancelAutoPlay = 1016,
    kBtnAutoPlay = 1039,
    kBtnSort = 1057,
    kBtnDouble = 1059,
    kBtnNoDouble = 1060,
    kBtnNextPair = 1061,
    kBtnNextTriple = 1062,
    kBtnFollow = 1065,
    kBtnNoFollow = 1066,
    kBtnGrab = 1078,
    kBtnNoGrab = 1079,
};

// Image-table slots whose sizes the layout reads.
enum {
    kSlotClock = 311,
    kSlotMyPanel = 213,
    kSlotResult = 298,
};

class CTableLogic {
public:
    static const int kTimerId = 0x24604F39;
    static const int kDealSteps = 168;

    CTableLogic(ITableView* view, ITableLink* link, ITableClock* clock);
    virtual ~CTableLogic();
    CTableLogic(const CTableLogic&) = delete;
    CTableLogic& operator=(const CTableLogic&) = delete;

    // Settings read by the window at start-up.
    void SetPingText(const std::string& text) { m_pingText = text; }
    void SetTimeLimits(int time1, int time2) {
        m_time1 = time1;
        m_time2 = time2;
    }
    void SetSoundOn(int on) { m_soundOn = on; }

    // ---- state and seats
    void SetGameState(int state);
    void ResetRound();
    void ResetTable();
    CPlayerSeat* FindSeatByName(const std::string& id) const;
    CPlayerSeat* FindSeatByNumber(int seat) const;
    CPlayerSeat* FindLandlord() const;
    CPlayerSeat* MySeat() const { return FindSeatByName(m_myId); }
    CPlayerSeat* NextSeat() const;
    CPlayerSeat* PreviousSeat() const;
    CCardSet* CardsToBeat() const;

    // Owns the message and deletes it; null does nothing.
    void HandleServerMessage(CMessage* message);

    // ---- actions
    void OnStart();
    void OnPlay();
    void OnPass();
    void OnHint();
    void SendScore(int score);
    void SendGrabAnswer(int flag);
    void SendDouble(int answer);
    void OnAutoPlay();
    void OnCancelAutoPlay();
    void OnSortOrder();
    void AutoMove();
    void SortHands();
    void ShowPlayButtons(int flag);
    void ShowScoreButtons(int highest);
    void ShowGrabButtons(int flag);
    void ShowDoubleButtons(int mode);
    void ShowAutoPlayButton(int flag);
    void HideActionButtons(int flag);
    void StartClock(int ms);
    void StartClockRemaining(int total, int remaining);
    void StopClock();
    void InvalidateClock();
    void SetTurnPlayer(const std::string& id);

    // The table's status to the lobby (ITableView::ReportToLobby).
    void ReportToLobby();

    // ---- tick and reconnection
    void OnTimer(int timerId);
    void Reconnect();
    void WatchReconnect();
    void OnClockTick();

    // ---- hand selection
    void LayoutHandRects();
    int HitTestCard(const TablePoint& point, TableRect* rect = nullptr);
    CCard* CardAt(int position) const;
    void OnLButtonDown(const TablePoint& point);
    // leftHeld: whether the left button is down with this move; a move
    // without it ends a sweep whose release went elsewhere.
    void OnMouseMove(const TablePoint& point, bool leftHeld = true);
    void OnLButtonUp();
    // The window lost the mouse capture: a sweep under way ends.
    void OnCaptureLost();
    void OnLButtonDblClk();
    void OnRButtonDown();
    void OnNextPair();
    void OnNextTriple();

    // Film kinds waiting for the effect films.
    void QueueEffect(int kind) { m_effectQueue.push_back(kind); }

    // ---- state, read by the drawing and by tests
    int m_state = kStateNoDesk;
    int m_previousState = kStateNoDesk;
    int m_recompose = 0;
    CCard* m_cards[kCardIndexCount];
    int m_cardUsed[kCardIndexCount];
    CCardSet* m_myHand = nullptr;
    CCard* m_bottomCards[3] = {};
    int m_bottomTimer = -1;
    CPlayerSeat* m_seats[3] = {};
    int m_playerCount = 0;
    std::string m_myId;
    std::string m_turnPlayer;
    int m_highestScore = 0;
    int m_doubles = 0;
    int m_bombCount = 0;
    int m_playTurn = -1;
    int m_someoneFinished = 0;
    int m_resultKind = -1;
    int m_resultFlag = 0;
    int m_messageHold = 0;
    int m_startEffectTicks = -1;
    int m_dealStep = -1;
    std::vector<CCard*> m_dealList;
    std::deque<int> m_effectQueue;
    int m_soundOn = 1;
    int m_soundSuppressed = 0;
    int m_visible = -1;
    int m_showCard = -1;
    int m_mingPaiCard = -1;
    int m_mingPaiSeat = -1;
    std::string m_stake = "0";
    int m_gameStarted = 0;
    int m_myTimeouts = 0;
    // 1 from my play going out until the server's answer to it (my ChuPai,
    // ChuPaiFailed) or the next turn.
    int m_playPending = 0;
    std::unique_ptr<CCardRule> m_rule;
    std::unique_ptr<CComboFinder> m_finder;
    CCardSet m_firstAnswer;
    // The play to beat and my hand as the search started: the search reads
    // these copies, which no message can free, and a later hint goes on
    // with the search only while the table still shows the same.
    CCardSet m_searchPlay;
    CCardSet m_searchHand;
    CardSetList m_hintList;
    size_t m_hintPos = 0;
    int m_hintFlag = 0;
    int m_bottomPlaces = 0;
    int m_sortMode = 0;
    int m_pairCursor = 0;
    int m_tripleCursor = 0;
    std::string m_gameInfo;
    std::string m_betMoney;
    int m_waitingTime = 30000;
    int m_kickFlag = 0;

    // Tick, ping and reconnection.
    int m_online = 1;
    uint32_t m_lastReconnect = 0;
    std::string m_reconnectText;
    std::string m_pingText;
    uint32_t m_pingSendTime = 0;
    int m_pingAnswered = 0;
    int m_roundTrip = 1;
    int m_time1 = 0;
    int m_time2 = 0;
    int m_flashCounter = 0;
    uint32_t m_resultShownTime = 0;
    int m_offlineTicks = 0;

    // Turn clock.
    int m_clockRunning = 0;
    TablePoint m_clockPos;
    int m_clockTotal = 0;
    int m_clockRemaining = -1;
    uint32_t m_clockStart = static_cast<uint32_t>(-1);

    // Hand selection.
    std::vector<TableRect> m_handRects;
    int m_pressedIndex = -1;
    int m_sweeping = 0;

protected:
    ITableView* m_view;
    ITableLink* m_link;
    ITableClock* m_clock;

private:
    // Message branches.
    void OnValidateSuccess(CMessage* m);
    void OnDeskPlayerInfo(CMessage* m);
    void OnReadyForPlaying(CMessage* m);
    void OnGameStart(CMessage* m);
    void OnSendCard(CMessage* m);
    void OnBeginTurn(const std::string& id, int remainTime, int mine, int other);
    void OnJiaoFen(CMessage* m);
    void OnAskForLandLord(CMessage* m);
    void OnSendRemainCard(CMessage* m);
    void OnDouble(CMessage* m);
    void OnBeginChuPai(CMessage* m);
    void OnChuPai(CMessage* m);
    void OnChuPaiFailed(CMessage* m);
    void OnAutoPlayMessage(CMessage* m);
    void OnCancelAutoPlayMessage(CMessage* m);
    void OnMingPai(CMessage* m);
    void OnWaittingPlayer(CMessage* m);
    void OnGameResult(CMessage* m);
    void OnRestorePlayer(CMessage* m);
    // The messages that do not move the game (TableOtherMessages.cpp).
    void OnOtherMessage(CMessage* m);
    void OnKickPlayer(CMessage* m);
    void OnInvalidClientVersion();
    void OnMoneyChange(double delta);
    void OnBetSuccess(CMessage* m);
    void OnCreateGameSuccess(CMessage* m);
    void OnAnswerLeave(CMessage* m);
    void OnChat(CMessage* m);
    void OnMoneyIsNotEnough(CMessage* m);
    void OnRankTopN(CMessage* m);
    void OnPlayerRank(CMessage* m);
    void OnRemainTime(CMessage* m);
    void OnPlayerMoneyNew(CMessage* m);
    void SendRequestDesk();

    // Helpers.
    // length is read after the builder in the same call has set it.
    void SendRequest(unsigned char* text, const unsigned& length);
    void Sound(const std::string& path);
    void ChatLine(const CPlayerSeat* seat, const std::string& suffix);
    int Box(const std::string& text, const char* caption, int type, int countdown);
    void Foreground();
    void ShowButtons(std::initializer_list<int> ids, bool show, bool enable);
    void StartTurnClock(int total, int remainSeconds);
    void ClearRefusals();
    void PlaySoundFor(int cardCount);
    void QueueBombFilm();
    void ClearHint();
    void StartSearch(CCardSet* previous, bool longestFirst);
    bool SearchStillFits(const CCardSet* previous) const;
    void EmptyMyHand();
    void DeleteSeat(int slot);
    CCard* CardOf(int number, int suit) const;
    int CorrectShownValue(const std::string& id, int number, int suit) const;
    void NextGroup(int k, int& own, int& other);
    void MarkCardDirty(int position, bool raised);
    std::string ReadVersion();

    std::unique_ptr<CGameProtocol> m_protocol;
};
