// The 25 ms tick: message pacing, the turn clock, the keep-alive ping and its
// watchdog, the slow-first-answer question and the reconnection.
#include "TableLogic.h"

#include "GameConvert.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "Loomreader.h"

#include <memory>

namespace {

// Drives the table from one timer: while online, a tick checks the link, takes queued messages,
// runs the clocks and redraws. Losing the link moves OnTimer onto an offline path, which repeats
// Reconnect until WatchReconnect sees the connection up and resets the table. m_online and m_state
// choose the path, and time stamps use 0 for "not set". OnClockTick runs after the messages, so a
// message that stops or restarts the turn clock takes effect before a time-out is judged.
const int kReconnectPause = 10000;
const int kPingInterval = 5000;
const int kWatchdogRest = 120000;
const int kResultPause = 5000;
const int kStartEffectMs = 1500;
const int kBottomTicks = 400;

} // namespace

void CTableLogic::OnTimer(int timerId) {
    if (timerId != kTimerId || m_kickFlag) return;
    const uint32_t now = m_clock->Time();

    // Offline, the tick does nothing but retry, refresh the waiting text and watch for the
    // connection; no message is taken and no clock runs.
    if (m_online == 0) {
        const int32_t since = StampDiff(now, m_lastReconnect);
        if (since > kReconnectPause) Reconnect();
        m_reconnectText = "正在重新连接,请稍候";
        // One dot per full second since the last attempt: 4200 ms gives four. From 100 seconds on
        // the condition fails at once and no dots are added.
        for (int32_t s = since / 1000; s > 0 && s < 100; --s)
            m_reconnectText += ".";
        // Every 18th tick, about 450 ms, is enough to redraw the text. With a 1024 by 738 client
        // the strip is 432,369 to 832,389.
        if (++m_offlineTicks % 18 == 0) {
            const int w = m_view->ClientWidth(), h = m_view->ClientHeight();
            m_view->AddDirtyRect({w / 2 - 80, h / 2, w / 2 - 80 + 400, h / 2 + 20});
            m_view->Compose();
            m_view->FilmCleanUp();
        }
        WatchReconnect();
        return;
    }

    // Slow first answer.
    const uint32_t login = m_link->LoginStamp();
    if (m_link->IsAlive() && login != 0) {
        if (!m_link->IsFirstPacketPending()) {
            // Cleared before the box opens, because the box may run nested ticks and those would
            // otherwise ask the same question again.
            m_link->SetLoginStamp(0);
        } else if (StampDiff(now, login) > m_time1) {
            m_link->SetLoginStamp(0);
            const int answer =
                Box("你网络速度过慢\n ,是否继续游戏！", "提示", kBoxYesNo | kBoxWarning, 30);
            if (answer == kAnswerNo) {
                m_view->OnCancel();
                return;
            }
        }
    }

    // Link check.
    if (!m_link->IsAlive()) {
        // The result has to be closed while m_state still says so; the next line overwrites the
        // state with the offline one that WatchReconnect requires.
        if (m_state == kStateResult) m_view->OnContinue();
        m_state = kStateOffline;
        m_online = 0;
        StopClock();
        HideActionButtons(1);
        Reconnect();
        m_view->InvalidateAll();
        // Reconnect may have handed a kick message to HandleServerMessage, so the flag is read
        // again before announcing a reconnection. The box comes last because nested ticks may
        // change the table while it is open.
        if (!m_kickFlag)
            Box("网络错误,\n正在为你重新连接\n    ,请稍候...", "网络重连", kBoxOk | kBoxWarning, 5);
        return;
    }
    // The link counts as alive here, but the table is still marked offline after the pause, so the
    // attempt is started over.
    if (m_state == kStateOffline && StampDiff(now, m_lastReconnect) > kReconnectPause) {
        m_online = 0;
        StopClock();
        HideActionButtons(1);
        Reconnect();
        m_view->InvalidateAll();
        return;
    }

    // Flashing while the table waits for me.
    const bool waitsForMe = m_state == kStateMyScore || m_state == kStateMyGrab ||
                            m_state == kStateMyDouble || m_state == kStateMyPlay ||
                            m_state == kStateStartEffect;
    CPlayerSeat* me = MySeat();
    if (waitsForMe && !(me && me->m_autoPlay) && !m_view->IsForeground()) {
        // Every 20th waiting tick flashes, about twice a second. The counter is not reset here, so
        // the first flash can come sooner.
        if (++m_flashCounter % 20 == 0) m_view->Flash();
    }
    // Dropped on purpose: the calls below may reset the table, and a seat pointer must not outlive
    // that.
    me = nullptr;

    if (m_resultShownTime != 0 && StampDiff(m_clock->Time(), m_resultShownTime) > kResultPause) {
        // Zeroed first so that the continue step runs once for each result.
        m_resultShownTime = 0;
        m_view->OnContinue();
    }
    m_view->FilmCleanUp();

    // Immediate messages are taken one per tick, even while m_messageHold or the deal holds back
    // the normal queue or the window is not laid out. With an empty queue the handler receives
    // null.
    HandleServerMessage(m_link->PopImmediateMessage());

    // Read afresh, since handling the message may have kept a box open for seconds.
    const uint32_t pingNow = m_clock->Time();
    if (m_pingAnswered && StampDiff(pingNow, m_pingSendTime) >= kPingInterval) {
        m_link->Send(reinterpret_cast<const unsigned char*>(m_pingText.data()),
                     static_cast<unsigned>(m_pingText.size()));
        m_pingSendTime = StampOf(pingNow);
        m_pingAnswered = 0;
    }
    // An unanswered ping only marks the link dead; the link check of the next tick does the
    // reconnecting. The stamp is then put 120 s ahead, so the signed difference is negative and
    // the watchdog stays quiet meanwhile.
    if (m_pingSendTime != 0 && StampDiff(pingNow, m_pingSendTime) > m_time2) {
        m_link->ClearAlive();
        m_pingSendTime = StampOf(pingNow + kWatchdogRest);
    }

    if (m_view->IsLaidOut()) {
        if (m_bottomCards[0]) {
            if (m_bottomTimer < 0) m_bottomTimer = 0;
            // 400 ticks of 25 ms show the bottom cards for about 10 seconds. The first entry
            // stands for the whole set, and -1 marks the timer idle.
            if (++m_bottomTimer >= kBottomTicks) {
                m_bottomTimer = -1;
                for (CCard*& card : m_bottomCards)
                    card = nullptr;
                const int x = (m_view->ClientWidth() - 449) / 2;
                m_view->AddDirtyRect({x, 25, x + 249, 25 + 121});
            }
        }
        bool takeNormal = m_messageHold == 0;
        if (m_state == kStateDealing && m_dealStep < kDealSteps) {
            const uint32_t tick = m_clock->TickCount();
            // During the deal m_clockRemaining counts up as elapsed time, so a late tick skips
            // steps instead of slowing the deal: 60 ms gives step 2.
            m_clockRemaining += StampDiff(tick, m_clockStart);
            m_clockStart = tick;
            m_dealStep = m_clockRemaining / 25;
            if (m_dealStep > kDealSteps) m_dealStep = kDealSteps;
            if (m_dealStep < 0) m_dealStep = 0;
            for (CPlayerSeat* seat : m_seats) {
                if (!seat || seat->m_cardsLeft >= 17) continue;
                // A seat gains a card every nine steps after the sixth: step 96 shows 10 cards,
                // step 159 all 17. Seats already at 17 or more are left alone.
                const int left = (m_dealStep - 6) / 9;
                seat->m_cardsLeft = left > 17 ? 17 : (left < 0 ? 0 : left);
            }
            m_view->DealFilmStep();
            takeNormal = false;
        } else if (m_state == kStateDealing) {
            // The film is over, so the dealt cards enter my hand; the empty check keeps later
            // ticks from adding them twice.
            if (m_myHand && m_myHand->IsEmpty()) {
                for (CCard* card : m_dealList)
                    m_myHand->AddCard(card);
                SortHands();
                m_pairCursor = m_tripleCursor = 0;
                m_recompose = 1;
            }
        } else if (m_state == kStateStartEffect && m_messageHold == 1) {
            // The 60th tick reaches 1500 ms and lifts the hold. Normal messages still wait for the
            // following tick, because takeNormal is false in this one.
            if (m_startEffectTicks >= 0 && ++m_startEffectTicks * 25 >= kStartEffectMs) {
                m_startEffectTicks = -1;
                m_messageHold = 0;
            }
            takeNormal = false;
        }
        if (takeNormal) HandleServerMessage(m_link->PopMessage());
        if (m_recompose) {
            m_view->InvalidateAll();
            m_recompose = 0;
        }
        OnClockTick();
        m_view->FilmSteps();
    }
    m_view->Compose();
}

std::string CTableLogic::ReadVersion() {
    // A malformed setting sends an empty version, as the start-up does.
    return VersionFromFragment(m_link->VersionSetting());
}

// Drains the normal queue, resets the network engine, connects and sends the login request again.
// It does not wait for the result; later ticks poll the connection state.
void CTableLogic::Reconnect() {
    m_resultShownTime = 0;
    StopClock();
    while (CMessage* message = m_link->PopMessage()) {
        if (message->type == kMsgKickPlayer) {
            // A kick ends the attempt before the engine is reset. The message is not deleted here,
            // unlike the others, because the handler receives it.
            HandleServerMessage(message);
            return;
        }
        delete message;
    }
    m_link->ResetNetEngine();
    m_lastReconnect = m_clock->Time();
    const std::string alternate = m_link->AlternateHost();
    // A host of "0" or a port of 0 means there is no alternate, and the main address is used.
    if (alternate != "0" && m_link->AlternatePort() != 0)
        m_link->Connect(alternate, m_link->AlternatePort());
    else
        m_link->Connect(m_link->Host(), m_link->Port());
    // Arms the slow-answer question in OnTimer, which counts from this moment.
    m_link->SetLoginStamp(StampOf(m_clock->Time()));
    unsigned length = 0;
    SendRequest(m_protocol->BuildPlayerInfoValidate(m_link->PlayerId(), m_link->Validation(),
                                                    ReadVersion(), &length),
                length);
    m_reconnectText = "正在重新连接,请稍候";
}

// Acts once per reconnection, as it leaves the offline state it tests for. The box is last: ticks
// nested in it must already find m_online set and the table reset.
void CTableLogic::WatchReconnect() {
    if (m_link->GetConnState() != kLinkConnected || m_state != kStateOffline) return;
    ResetTable();
    m_view->InvalidateAll();
    m_view->CloseResultWindow();
    m_view->ShowGroupPane();
    m_state = kStateNoDesk;
    m_reconnectText.clear();
    m_online = 1;
    m_kickFlag = 0;
    m_view->BringToForeground();
    m_view->MessageBox("重新连接服务器成功", nullptr, kBoxOk | kBoxWarning, 3, true);
}

void CTableLogic::OnClockTick() {
    bool ranOut = false;
    const int before = m_clockRemaining;
    if (m_clockRunning) {
        ++m_dealStep;
        const uint32_t tick = m_clock->TickCount();
        m_clockRemaining -= StampDiff(tick, m_clockStart);
        m_clockStart = tick;
        // Exactly 0 ms left is not yet a time-out; the value has to go below zero.
        if (m_clockRemaining < 0) {
            ranOut = true;
            const int state = m_state;
            StopClock();
            // A time-out answers for me: score 0, grab 0 or double 1. In play, the first time-out
            // passes if there are cards to beat and warns, and the second turns on auto-play.
            if (state == kStateMyScore) {
                SendScore(0);
            } else if (state == kStateMyGrab) {
                SendGrabAnswer(0);
            } else if (state == kStateMyDouble) {
                SendDouble(1);
            } else if (state == kStateMyPlay) {
                ++m_myTimeouts;
                CPlayerSeat* me = MySeat();
                if (me && !me->m_autoPlay) {
                    if (m_myTimeouts == 1) {
                        if (CardsToBeat()) OnPass();
                        if (!m_someoneFinished) {
                            // The seat is looked up again because OnPass ran after the first
                            // lookup.
                            if (CPlayerSeat* mine = MySeat())
                                ChatLine(mine, ":连续延时两次后将进入托管状态");
                            Box("连续延时两次后将\n进入托管状态", "提示", kBoxOk, 5);
                        }
                    } else if (m_myTimeouts == 2) {
                        OnAutoPlay();
                    }
                }
            }
        }
        // Negative time becomes -1, since integer division would turn -500 into 0 and hide the
        // step from the last second to run out.
        const int secondsBefore = before < 0 ? -1 : before / 1000;
        const int secondsNow = m_clockRemaining < 0 ? -1 : m_clockRemaining / 1000;
        if (secondsBefore != secondsNow) {
            // The sound plays as a second changes within the last five: 5010 to 4985 ms sounds,
            // 6010 to 5985 does not.
            if (m_turnPlayer == m_myId && m_clockRemaining >= 0 && m_clockRemaining <= 5000 &&
                m_soundOn == 1)
                m_view->PlaySound("qtz\\sound\\clock.wav");
            InvalidateClock();
        } else if (before / 800 != m_clockRemaining / 800) {
            InvalidateClock();
        }
    }
    if (ranOut && m_state == kStateSeated && m_playerCount == 3) {
        CPlayerSeat* me = MySeat();
        if (me && !me->m_ready) OnStart();
    }
}
