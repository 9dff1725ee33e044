// Whole games: the table logic with the real game context and connection
// engine, no window, against the scripted game server on loopback. The test
// plays as the window's user would: it ticks the table every 25 ms on the
// real clock, answers every box, presses Start, calls, grabs, doubles, plays
// by hint and once by auto-play, and continues after each result. The second
// game loses its link in the middle of the play, reconnects, is restored and
// ends. Every result the table shows is checked against the server's own.
#include "GameContext.h"
#include "GameContextLink.h"
#include "GameConvert.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "PeerHost.h"
#include "TestText.h"
#include "TableLogic.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

const char kPing[] =
    R"(<GameMessage game="QTZ"><Message name="PingData" type="Request"/></GameMessage>)";

// A client folder of the test's own: qtz\config.ini with the send form and
// the installed message-id table.
class GameFolder {
public:
    explicit GameFolder(int sendType) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "qtzgame" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(sendType);
        CreateDirectoryA(m_path.c_str(), nullptr);
        CreateDirectoryA((m_path + "\\qtz").c_str(), nullptr);
        std::ofstream(m_path + "\\qtz\\config.ini", std::ios::binary)
            << "[SYSTEM]\r\nsendtype=" << sendType
            << "\r\nversion=<client name=\"QTZ\" version=\"1.0.0.1\"/>\r\n";
        const std::string table = testenv::InstalledFolder() + "\\qtz\\QTZMsg.ini";
        EXPECT_TRUE(CopyFileA(table.c_str(), (m_path + "\\qtz\\QTZMsg.ini").c_str(), FALSE))
            << table;
    }
    ~GameFolder() {
        DeleteFileA((m_path + "\\qtz\\config.ini").c_str());
        DeleteFileA((m_path + "\\qtz\\QTZMsg.ini").c_str());
        RemoveDirectoryA((m_path + "\\qtz").c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class RealClock : public ITableClock {
public:
    uint32_t TickCount() override { return GetTickCount(); }
    uint32_t Time() override { return GameTimeNow(); }
};

// The window without a window: buttons as flags, boxes answered at once
// (Yes to a question), sounds, chat and lobby reports recorded. Continue
// does to the table what the window's continue button does.
class HeadlessView : public ITableView {
public:
    void ShowButton(int id, bool show) override { m_shown[id] = show; }
    void EnableButton(int id, bool enable) override { m_enabled[id] = enable; }
    bool IsButtonEnabled(int id) override { return m_enabled[id]; }
    void SetButtonCaption(int, const std::string&) override {}
    int MessageBox(const std::string& text, const char*, int type, int, bool) override {
        m_boxes.push_back(text);
        return (type & kBoxYesNo) ? kAnswerYes : kAnswerOk;
    }
    void PlaySound(const std::string& path) override { m_sounds.push_back(path); }
    void AppendChat(const std::string& line, uint32_t) override { m_chat.push_back(line); }
    void ReportToLobby(const TableStatusReport& report) override { m_reports.push_back(report); }
    void AddDirtyRect(const TableRect&) override {}
    void InvalidateAll() override {}
    void Compose() override {}
    bool IsForeground() override { return true; }
    void BringToForeground() override {}
    void Flash() override {}
    void BeginWindowDrag(const TablePoint&) override {}
    bool IsLaidOut() override { return true; }
    int ClientWidth() override { return 1024; }
    int ClientHeight() override { return 738; }
    int ImageWidth(int) override { return 60; }
    int ImageHeight(int) override { return 40; }
    bool IsGroupPaneShown() override { return false; }
    void CloseGroupPane() override {}
    void ShowGroupPane() override {}
    void CloseResultWindow() override {}
    void OnContinue() override {
        ++m_continues;
        m_table->m_messageHold = 0;
        m_table->m_resultShownTime = 0;
        m_table->m_sortMode = 0;
        m_table->StopClock();
        if (CPlayerSeat* me = m_table->MySeat()) me->m_ready = 0;
    }
    void OnCancel() override { ++m_cancels; }
    void QuitTable() override { ++m_quits; }
    void FilmCleanUp() override {}
    void FilmSteps() override {}
    void DealFilmStep() override {}
    void PrepareDeal() override {}
    void ResetFilms() override {}
    void OpenWebAddress(const std::string&) override {}
    bool RunAndWait(const std::string&) override { return false; }
    bool HasRightPanel() override { return false; }
    void SetRankRows(const std::vector<RankRow>&) override {}
    void SetRank(int, int) override {}
    void SetNetResultText(const std::string&) override {}
    void SetGameCount(int) override {}
    void SetRemainTime(unsigned) override {}
    void NavigateAd(const std::string&) override {}
    void SetGroupCount(int) override {}

    bool Ready(int id) { return m_shown[id] && m_enabled[id]; }
    int CountBoxes(const std::string& part) const {
        int n = 0;
        for (const std::string& b : m_boxes)
            n += b.find(part) != std::string::npos;
        return n;
    }

    CTableLogic* m_table = nullptr;
    std::map<int, bool> m_shown, m_enabled;
    std::vector<std::string> m_boxes, m_sounds, m_chat;
    std::vector<TableStatusReport> m_reports;
    int m_continues = 0, m_cancels = 0, m_quits = 0;
};

// What the table showed at the end of one game.
struct ShownResult {
    std::map<std::string, int> scores;
    int bombCount = 0;
    int resultKind = -1;
    std::string landlord;
    // The last report to the lobby when the result stood.
    int reportKind = -1;
    double reportSecond = 0;
};

// The player at the table: one decision per tick, taken from the buttons.
class TablePlayer {
public:
    TablePlayer(CTableLogic& table, HeadlessView& view) : m_table(table), m_view(view) {}

    void Act() {
        CTableLogic& t = m_table;
        CPlayerSeat* me = t.MySeat();
        const bool autoOn = me && me->m_autoPlay;
        switch (t.m_state) {
        case kStateSeated:
            if (m_view.Ready(kBtnStart)) t.OnStart();
            break;
        case kStateMyScore:
            if (m_view.Ready(kBtnNoScore)) {
                t.SendScore(t.m_highestScore < 2 ? t.m_highestScore + 1 : 0);
                ++m_calls;
            }
            break;
        case kStateMyGrab:
            if (m_view.Ready(kBtnGrab)) {
                t.SendGrabAnswer(1);
                ++m_grabs;
            }
            break;
        case kStateMyDouble:
            if (m_view.Ready(kBtnDouble)) t.SendDouble(2);
            if (m_view.Ready(kBtnFollow)) t.SendDouble(1);
            break;
        case kStateMyPlay:
            if (autoOn) {
                m_autoTurnSeen = true;
            } else if (m_view.Ready(kBtnHint)) {
                if (!m_autoUsed && ++m_turns == 3) {
                    m_autoUsed = true;
                    t.OnAutoPlay();
                } else {
                    t.OnHint();
                    ++m_hints;
                    if (t.m_state == kStateMyPlay && m_view.Ready(kBtnPlay)) t.OnPlay();
                }
            }
            break;
        case kStateResult:
            if (t.m_messageHold == 1) {
                ShownResult r;
                for (CPlayerSeat* seat : t.m_seats)
                    if (seat) r.scores[seat->m_id] = static_cast<int>(seat->m_resultScore);
                r.bombCount = t.m_bombCount;
                r.resultKind = t.m_resultKind;
                if (CPlayerSeat* landlord = t.FindLandlord()) r.landlord = landlord->m_id;
                if (!m_view.m_reports.empty()) {
                    r.reportKind = m_view.m_reports.back().kind;
                    r.reportSecond = m_view.m_reports.back().second;
                }
                m_results.push_back(r);
                m_view.OnContinue();
            }
            break;
        }
        // Once the server has played a turn for me, take the table back.
        if (autoOn && m_autoTurnSeen && t.m_state != kStateMyPlay && !m_cancelled) {
            m_cancelled = true;
            t.OnCancelAutoPlay();
        }
    }

    CTableLogic& m_table;
    HeadlessView& m_view;
    std::vector<ShownResult> m_results;
    int m_turns = 0, m_hints = 0, m_calls = 0, m_grabs = 0;
    bool m_autoUsed = false, m_autoTurnSeen = false, m_cancelled = false;
};

// Ticks the table every 25 ms, as the window's timer does, and lets the
// player act, until done() holds or ms pass.
template <class Done> bool Play(CTableLogic& table, TablePlayer& player, Done done, int ms) {
    const DWORD start = GetTickCount();
    DWORD next = start;
    while (!done()) {
        if (static_cast<int>(GetTickCount() - start) > ms) return false;
        table.OnTimer(CTableLogic::kTimerId);
        player.Act();
        next += 25;
        const int wait = static_cast<int>(next - GetTickCount());
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
    }
    return true;
}

using testtext::Field;
using testtext::Split;

int CountLines(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.compare(0, start.size(), start) == 0;
    return n;
}

struct Form {
    const char* name;
    int sendType;
    int showCard;
};

class TableFullGame : public ::testing::TestWithParam<Form> {
protected:
    testpeers::PeerHost m_host;
};

TEST_P(TableFullGame, TwoGamesTheSecondRestoredAfterALostLink) {
    const Form form = GetParam();
    const std::string args = std::string("game_server.py --game 11 --mode ") + form.name +
                             " --show-card " + std::to_string(form.showCard) +
                             " --cut-game 2 --cut-after 7";
    testpeers::Peer peer = m_host.Start(args);
    GameFolder folder(form.sendType);
    std::vector<std::string> lines;
    {
        CGameContext context(folder.Path());
        context.m_host = "127.0.0.1";
        context.m_port = peer.port;
        context.m_playerId = "1001";
        context.m_validation = "tk";
        context.m_alternateHost = "0";
        // An ordinary desk: each game starts when the player presses Start
        // (at a match desk the server deals the next game by itself).
        context.m_match = 0;
        CGameContextLink link(&context);
        HeadlessView view;
        RealClock clock;
        CTableLogic table(&view, &link, &clock);
        view.m_table = &table;
        table.SetPingText(kPing);
        table.SetTimeLimits(20000, 30000);
        TablePlayer player(table, view);
        ASSERT_EQ(context.ConnectAndValidate(), 1);

        const bool finished = Play(
            table, player, [&] { return player.m_results.size() >= 2; }, 150000);
        CPlayerSeat* me = table.MySeat();
        EXPECT_TRUE(finished) << "state " << table.m_state << ", results "
                              << player.m_results.size() << ", start shown "
                              << view.m_shown[kBtnStart] << " enabled " << view.m_enabled[kBtnStart]
                              << ", my ready " << (me ? me->m_ready : -1) << ", hold "
                              << table.m_messageHold;

        // Leaving is answered.
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> leaving(CGameProtocol().BuildLeaving(&length));
        link.Send(leaving.get(), length);
        bool answered = false;
        const DWORD start = GetTickCount();
        while (!answered && GetTickCount() - start < 20000) {
            std::unique_ptr<CMessage> m(context.PopImmediateMessage());
            if (m)
                answered = m->type == kMsgAnswerLeave;
            else
                Sleep(5);
        }
        EXPECT_TRUE(answered);

        // Nothing the client played was refused, no play was out of turn or
        // shape; the lost link was announced and its return too.
        EXPECT_EQ(view.CountBoxes("不符合规则"), 0);
        EXPECT_EQ(view.CountBoxes("请重新选择"), 0);
        EXPECT_EQ(view.CountBoxes("不是可以出的牌型"), 0);
        EXPECT_EQ(view.CountBoxes("网络错误"), 1);
        EXPECT_EQ(view.CountBoxes("重新连接服务器成功"), 1);
        EXPECT_GE(player.m_hints, 1);
        EXPECT_TRUE(player.m_autoUsed);
        EXPECT_GE(player.m_calls + player.m_grabs, 1);

        lines = m_host.Stop(peer);
        // The server's account of the games; every frame when something failed.
        const bool failed = HasFailure();
        for (const std::string& l : lines) {
            const bool frame = l.compare(0, 5, "RECV ") == 0 || l.compare(0, 5, "SENT ") == 0;
            if ((!frame || failed) && l.find("PingData") == std::string::npos)
                std::printf("  server: %s\n", l.c_str());
        }

        // Each result as the server counted it.
        std::vector<std::string> results, seats;
        for (const std::string& l : lines) {
            if (l.compare(0, 7, "RESULT ") == 0) results.push_back(l);
            if (l.compare(0, 6, "SEATS ") == 0) seats = Split(l.substr(6), ',');
        }
        ASSERT_EQ(seats.size(), 3u);
        ASSERT_EQ(results.size(), player.m_results.size());
        for (size_t g = 0; g < results.size(); ++g) {
            const ShownResult& shown = player.m_results[g];
            const std::vector<std::string> scores = Split(Field(results[g], "scores"), ',');
            ASSERT_EQ(scores.size(), 3u);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(shown.scores.at(seats[k]), std::atoi(scores[k].c_str())) << results[g];
            const int spring = std::atoi(Field(results[g], "spring").c_str());
            EXPECT_EQ(shown.resultKind, spring - 1) << results[g];
            EXPECT_EQ(shown.bombCount,
                      std::atoi(Field(results[g], "bombs").c_str()) + (spring ? 1 : 0));
            EXPECT_EQ(shown.landlord, Field(results[g], "landlord")) << results[g];
            // The lobby heard of the result with my total score where the
            // result named one (the text form); the packet form has no place
            // for it, and the report leaves the lobby's total alone.
            const std::vector<std::string> totals = Split(Field(results[g], "totals"), ',');
            ASSERT_EQ(totals.size(), 3u) << results[g];
            double myTotal = 0;
            for (int k = 0; k < 3; ++k)
                if (seats[k] == "1001") myTotal = std::atof(totals[k].c_str());
            const bool text = std::string(form.name) == "text";
            EXPECT_EQ(shown.reportKind, text ? 2 : 0) << results[g];
            EXPECT_EQ(shown.reportSecond, text ? myTotal : 0.0) << results[g];
        }
    }
    const std::string kind = std::string(" ") + form.name + " ";
    EXPECT_EQ(CountLines(lines, "GAME 1 call"), 1);
    EXPECT_EQ(CountLines(lines, "GAME 2 grab"), 1);
    EXPECT_EQ(CountLines(lines, "CUT 2"), 1);
    EXPECT_EQ(CountLines(lines, "REJECTED"), 0);
    EXPECT_EQ(CountLines(lines, "ERROR"), 0);
    EXPECT_EQ(CountLines(lines, "SENT" + kind + "RestorePlayer"), 1);
    EXPECT_EQ(CountLines(lines, "SENT" + kind + "AnswerLeave"), 1);
    EXPECT_GE(CountLines(lines, "RECV" + kind + "PingData"), 1);
    EXPECT_EQ(CountLines(lines, "RECV" + kind + "AutoPlay"), 1);
    EXPECT_EQ(CountLines(lines, "RECV" + kind + "CancelAutoPlay"), 1);
    EXPECT_EQ(CountLines(lines, "RECV" + kind + "PlayerInfoValidate"), 2);
}

INSTANTIATE_TEST_SUITE_P(Forms, TableFullGame,
                         ::testing::Values(Form{"text", 0, 1}, Form{"packet", 1, 0}),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
