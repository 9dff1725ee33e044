// A table with a recording view, a scripted link and a hand-driven clock, for
// the logic's unit tests. The view keeps the buttons' state and answers boxes
// from a script; the link hands out queued message records and keeps every
// sent text.
#pragma once

#include "GameMessages.h"
#include "TableLogic.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Runs the table logic without a window, network or real time. A test puts messages into
// ScriptedLink or passes them straight to the table, moves ManualClock, fires ticks, and then
// reads what RecordingView and the link noted down. TableTest ties the three fakes to one table
// and offers shortcuts for seating players and setting up a turn. Time and ticks are separate: a
// tick does not move the clock, and moving the clock does not fire a tick.
class RecordingView : public ITableView {
public:
    // One recorded box; the caption and the unparented flag are not kept, so tests can't check
    // them here.
    struct Box {
        std::string text;
        int type;
        int countdown;
    };
    void ShowButton(int id, bool show) override { m_shown[id] = show; }
    void EnableButton(int id, bool enable) override { m_enabled[id] = enable; }
    // Indexing the map adds an unknown id as false, so a button never touched reads as disabled.
    bool IsButtonEnabled(int id) override { return m_enabled[id]; }
    void SetButtonCaption(int, const std::string&) override {}
    int MessageBox(const std::string& text, const char*, int type, int countdown, bool) override {
        m_boxes.push_back({text, type, countdown});
        // Stands in for the ticks a modal box may run: a test can reset the table or handle a
        // message here. The box is recorded first, and the answer is read afterwards, so the
        // callback may still change m_answer. A callback that opens another box is entered again.
        if (m_duringBox) m_duringBox();
        return m_answer;
    }
    void PlaySound(const std::string& path) override { m_sounds.push_back(path); }
    void AppendChat(const std::string& line, uint32_t) override { m_chat.push_back(line); }
    void ReportToLobby(const TableStatusReport& report) override { m_reports.push_back(report); }
    void AddDirtyRect(const TableRect& r) override { m_dirty.push_back(r); }
    void InvalidateAll() override { ++m_invalidations; }
    void Compose() override { ++m_composes; }
    bool IsForeground() override { return m_foreground; }
    void BringToForeground() override { m_foreground = true; }
    void Flash() override { ++m_flashes; }
    void BeginWindowDrag(const TablePoint&) override { ++m_drags; }
    void CaptureMouse(bool capture) override { m_captured = capture; }
    bool IsLaidOut() override { return m_laidOut; }
    // Fixed sizes make the dirty rectangles predictable: with a width of 1024, clearing the bottom
    // cards marks 287,25 to 536,146.
    int ClientWidth() override { return 1024; }
    int ClientHeight() override { return 738; }
    int ImageWidth(int) override { return 60; }
    int ImageHeight(int) override { return 40; }
    bool IsGroupPaneShown() override { return m_groupPane; }
    void CloseGroupPane() override {}
    void ShowGroupPane() override {}
    void CloseResultWindow() override {}
    void OnContinue() override { ++m_continues; }
    void OnCancel() override { ++m_cancels; }
    void QuitTable() override { ++m_quits; }
    void FilmCleanUp() override {}
    void FilmSteps() override {}
    void DealFilmStep() override {}
    void PrepareDeal() override { ++m_dealsPrepared; }
    void ResetFilms() override { ++m_filmResets; }
    void OpenWebAddress(const std::string& address) override { m_opened.push_back(address); }
    bool RunAndWait(const std::string& commandLine) override {
        m_runs.push_back(commandLine);
        // The program counts as started and finished at once; the failure case can't be scripted
        // through this view.
        return true;
    }
    bool HasRightPanel() override { return m_hasPanel; }
    void SetRankRows(const std::vector<RankRow>& rows) override { m_rankRows = rows; }
    void SetRank(int rank, int total) override {
        // Panel calls share one list as short texts, such as "rank 3/40", so a test can check
        // their order across different setters.
        m_panel.push_back("rank " + std::to_string(rank) + "/" + std::to_string(total));
    }
    void SetNetResultText(const std::string& text) override { m_panel.push_back("net " + text); }
    void SetGameCount(int count) override { m_panel.push_back("games " + std::to_string(count)); }
    void SetRemainTime(unsigned seconds) override {
        m_panel.push_back("remain " + std::to_string(seconds));
    }
    void NavigateAd(const std::string& address) override { m_panel.push_back("ad " + address); }
    void SetGroupCount(int count) override { m_panel.push_back("group " + std::to_string(count)); }

    // Not const, because reading through the map's index may insert the id.
    bool Shown(int id) { return m_shown[id]; }
    bool Enabled(int id) { return m_enabled[id]; }

    std::map<int, bool> m_shown, m_enabled;
    std::vector<Box> m_boxes;
    std::vector<std::string> m_sounds, m_chat;
    std::vector<TableStatusReport> m_reports;
    std::vector<TableRect> m_dirty;
    bool m_groupPane = false;
    int m_invalidations = 0, m_flashes = 0, m_drags = 0, m_continues = 0, m_cancels = 0,
        m_quits = 0, m_composes = 0, m_dealsPrepared = 0, m_filmResets = 0;
    bool m_captured = false;
    // In front by default, so the flashing branch of the tick stays quiet until a test sets this
    // to false.
    bool m_foreground = true;
    // While false, the tick skips the deal, the normal messages and the turn clock, but still
    // handles immediate messages and pings.
    bool m_laidOut = true;
    int m_answer = kAnswerOk;
    // Empty by default, and then a box simply returns the answer.
    std::function<void()> m_duringBox;
    // The shell, the updater and the panel: what was asked, in order.
    std::vector<std::string> m_opened, m_runs, m_panel;
    std::vector<RankRow> m_rankRows;
    bool m_hasPanel = true;
};

// Owns the queued messages until they are popped; from then on the receiver has them. Connection
// state changes only through the reset, ClearAlive or a test writing the fields.
class ScriptedLink : public ITableLink {
public:
    ~ScriptedLink() override {
        for (CMessage* m : m_normal)
            delete m;
        for (CMessage* m : m_immediate)
            delete m;
    }
    CMessage* PopMessage() override { return Pop(m_normal); }
    CMessage* PopImmediateMessage() override { return Pop(m_immediate); }
    void Send(const unsigned char* text, unsigned length) override {
        m_sent.emplace_back(reinterpret_cast<const char*>(text), length);
    }
    // Drops the normal messages and keeps the immediate ones. The link is then alive but only
    // connecting, so a test must set m_connState to kLinkConnected before WatchReconnect brings
    // the table back online.
    void ResetNetEngine() override {
        ++m_resets;
        for (CMessage* m : m_normal)
            delete m;
        m_normal.clear();
        m_alive = true;
        m_connState = kLinkConnecting;
        // With the login stamp that Reconnect sets, this lets the slow-answer question fire unless
        // a test clears it.
        m_firstPacketPending = true;
    }
    void Connect(const std::string& host, int port) override {
        m_connects.push_back(host + ":" + std::to_string(port));
    }
    bool IsAlive() override { return m_alive; }
    void ClearAlive() override { m_alive = false; }
    int GetConnState() override { return m_connState; }
    bool IsFirstPacketPending() override { return m_firstPacketPending; }
    std::string PlayerId() override { return "1001"; }
    std::string Validation() override { return "ticket"; }
    std::string RoomId() override { return "r9"; }
    std::string Host() override { return "127.0.0.1"; }
    int Port() override { return 4000; }
    std::string AlternateHost() override { return m_alternateHost; }
    int AlternatePort() override { return m_alternatePort; }
    int Vip() override { return m_vip; }
    void SetVip(int vip) override { m_vip = vip; }
    int Match() override { return m_match; }
    bool EnterExisting() override { return false; }
    std::string VipPassword() override { return "pw"; }
    std::string MinMoney() override { return "10"; }
    std::string Stake() override { return "1"; }
    std::string GameId() override { return m_gameId; }
    void SetGameId(const std::string& id) override { m_gameId = id; }
    void SetChatNickName(const std::string& name) override { m_nick = name; }
    uint32_t LoginStamp() override { return m_login; }
    void SetLoginStamp(uint32_t stamp) override { m_login = stamp; }
    std::string VersionSetting() override { return m_version; }
    std::string SystemSetting(const std::string& key) override { return m_settings[key]; }

    // Takes a message made with new. Its type picks the queue, so a test need not know which of
    // the two the tick will read.
    void Queue(CMessage* m) {
        (IsImmediateMessageType(m->type) ? m_immediate : m_normal).push_back(m);
    }
    // The names of the requests sent, in order ("" for a ping).
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const std::string& text : m_sent) {
            // The pattern is six characters long, hence the offsets. In <r name="Pass"/> it is
            // found at 3, the value starts at 9 and the closing quote is at 13, which leaves 13 -
            // 3 - 6 = 4 characters.
            const size_t at = text.find("name=\"");
            names.push_back(at == std::string::npos
                                ? std::string()
                                : text.substr(at + 6, text.find('"', at + 6) - at - 6));
        }
        return names;
    }
    // Compares whole names, and an empty name counts the texts that have no name attribute, such
    // as pings.
    int CountSent(const std::string& name) const {
        int n = 0;
        for (const std::string& s : SentNames())
            n += s == name;
        return n;
    }

    std::deque<CMessage*> m_normal, m_immediate;
    std::vector<std::string> m_sent, m_connects;
    int m_resets = 0;
    bool m_alive = true;
    int m_connState = kLinkConnected;
    bool m_firstPacketPending = false;
    // Together with port 0 this means no alternate server; a test has to set both to make
    // Reconnect use one.
    std::string m_alternateHost = "0";
    int m_alternatePort = 0;
    int m_vip = 0;
    int m_match = 0;
    std::string m_gameId;
    std::string m_nick;
    // Zero keeps the slow-answer question off until Reconnect or a test sets a stamp.
    uint32_t m_login = 0;
    std::string m_version = "<v a=\"1\" version=\"2.5\"/>";
    std::map<std::string, std::string> m_settings;

private:
    // Hands over the oldest message, or null when the queue is empty, which is what ends the
    // draining loop in Reconnect.
    static CMessage* Pop(std::deque<CMessage*>& q) {
        if (q.empty()) return nullptr;
        CMessage* m = q.front();
        q.pop_front();
        return m;
    }
};

// Both clocks read the same value and stand still until Advance. Ticks without it still move the
// parts that count ticks, such as the bottom-card timer, while the turn clock loses nothing.
class ManualClock : public ITableClock {
public:
    uint32_t TickCount() override { return m_now; }
    uint32_t Time() override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }
    // Starts away from zero, because a zero stamp means "not set" to the tick code.
    uint32_t m_now = 1000000;
};

// Record builders.
inline CDeskInfoMsg* Desk(std::vector<std::string> ids, std::vector<int> ready = {},
                          const std::string& memberId = "") {
    auto* m = new CDeskInfoMsg;
    m->stake = "5";
    m->memberId = memberId;
    // At most three players are filled in; further ids are ignored.
    m->playerCount = static_cast<int>(ids.size() > 3 ? 3 : ids.size());
    for (int k = 0; k < m->playerCount; ++k) {
        m->id[k] = ids[k];
        m->seat[k] = k;
        // Different amounts, 100, 101 and 102, let a test tell whose money it sees.
        m->money[k] = 100 + k;
        // A ready list shorter than the ids leaves the remaining players not ready.
        m->ready[k] = k < static_cast<int>(ready.size()) ? ready[k] : 0;
        m->nickName[k] = "n" + ids[k];
    }
    return m;
}

// Works for a message type that can be made without arguments and has an id that takes a string.
// The result is a new object to be handed to Queue or Handle.
template <typename T> T* WithId(const std::string& id) {
    T* m = new T;
    m->id = id;
    return m;
}

struct CardSpec {
    int number;
    int suit;
};

inline CCardOutResultMsg* Play(const std::string& id, std::vector<CardSpec> cards) {
    auto* m = WithId<CCardOutResultMsg>(id);
    for (const CardSpec& c : cards) {
        // Numbers and suits are parallel lists: entry k of both describes the same card, so they
        // must grow together.
        m->numbers.push_back(c.number);
        m->suits.push_back(c.suit);
    }
    return m;
}

// Builds a fresh table and fresh fakes for each test, so nothing carries over between tests.
class TableTest : public ::testing::Test {
protected:
    TableTest() : m_table(&m_view, &m_link, &m_clock) {}

    // Skips the link's queues, so neither a message hold nor the one-per-tick pacing applies.
    void Handle(CMessage* m) { m_table.HandleServerMessage(m); }
    // Three players seated as 1001 (me, seat 0), 1002 (seat 1), 1003 (seat 2).
    void SeatThree() { Handle(Desk({"1001", "1002", "1003"})); }
    // Gives my hand exactly these cards.
    void GiveMe(std::vector<CardSpec> cards) {
        m_table.m_myHand->Clear();
        for (const CardSpec& c : cards)
            m_table.m_myHand->AddCard(m_table.m_cards[CardIndex(c.number, c.suit)]);
        SortByValue(*m_table.m_myHand);
    }
    // Exactly one timer call; call Advance on the clock first if time should pass as well.
    void Tick() { m_table.OnTimer(CTableLogic::kTimerId); }
    // My turn, with prev as the previous seat's last play (empty: a free lead).
    void MyTurn(std::vector<CardSpec> hand, std::vector<CardSpec> prev) {
        // Seating comes first, since the lookup of 1003 below needs the seat to be filled and its
        // result is used unchecked.
        SeatThree();
        GiveMe(hand);
        CPlayerSeat* left = m_table.FindSeatByName("1003");
        left->DeleteLastPlay();
        if (!prev.empty()) {
            left->m_lastPlay = new CCardSet;
            for (const CardSpec& c : prev)
                left->m_lastPlay->AddCard(m_table.m_cards[CardIndex(c.number, c.suit)]);
        }
        // Set directly, without the server messages that would normally lead to my turn.
        m_table.m_state = kStateMyPlay;
        m_table.StartClock(20000);
        m_table.ShowPlayButtons(1);
    }

    RecordingView m_view;
    ScriptedLink m_link;
    ManualClock m_clock;
    // Declared after the fakes because it is given pointers to them: it is built last and
    // destroyed first, so they outlive it.
    CTableLogic m_table;
};
