// The server messages that do not move the game: boxes, the shell and the
// updater, the lobby reports and the right-hand panel, as the table's window
// is asked for them.
#include "TableFixture.h"

namespace {

// Builds a kick with both flags free, so that a test can give any pair of them, even closing and
// reconnecting at once. The tests hand the message to the table and do not delete it afterwards.
CKickPlayerMsg* Kick(int closeClient, int reconnect) {
    auto* m = new CKickPlayerMsg;
    m->reason = "kicked";
    m->closeClient = closeClient;
    m->reconnect = reconnect;
    return m;
}

// The colour is one fixed value that the chat tests do not compare; only the system flag, the name
// and the text vary.
CChatMsg* Chat(int sysMsg, const std::string& name, const std::string& content) {
    auto* m = new CChatMsg;
    m->sysMsg = sysMsg;
    m->color = 0x123456;
    m->playerName = name;
    m->chatContent = content;
    return m;
}

// Adds nothing to the fixture but gives these tests a suite name of their own. Each test starts
// with a fresh table, view and link.
class OtherMessages : public TableTest {};

} // namespace

// Closing wins over reconnecting: with both flags set the table quits and the link stays up. Only
// closeClient 0 with reconnect 1 drops the link and keeps the table, which leaves the reconnect to
// a later tick.
TEST_F(OtherMessages, KickKeepsTheTableOnlyToReconnect) {
    struct Case {
        int closeClient, reconnect;
        bool alive;
        int quits;
    };
    const Case cases[] = {{0, 1, false, 0}, {0, 0, true, 1}, {1, 1, true, 1}, {1, 0, true, 1}};
    for (const Case& c : cases) {
        // Quits, boxes, the link's state and the kick flag would carry over from one case to the
        // next, so each case gets its own table. Only the clock is shared.
        RecordingView view;
        ScriptedLink link;
        CTableLogic table(&view, &link, &m_clock);
        table.HandleServerMessage(Kick(c.closeClient, c.reconnect));
        ASSERT_EQ(view.m_boxes.size(), 1u);
        EXPECT_EQ(view.m_boxes[0].text, "kicked");
        EXPECT_EQ(view.m_boxes[0].type, kBoxOk | kBoxWarning);
        EXPECT_EQ(link.m_alive, c.alive) << c.closeClient << c.reconnect;
        EXPECT_EQ(view.m_quits, c.quits) << c.closeClient << c.reconnect;
        // The flag keeps closeClient as it came, whether the table quits or waits to reconnect.
        EXPECT_EQ(table.m_kickFlag, c.closeClient);
    }
}

// The reverse of the reconnecting kick below: here the link is down as well, but after a kick with
// closeClient 1 the tick neither resets nor connects it.
TEST_F(OtherMessages, ClosingKickStopsTheTick) {
    Handle(Kick(1, 1));
    m_link.m_alive = false; // a tick would reconnect now
    Tick();
    EXPECT_EQ(m_link.m_resets, 0);
    EXPECT_TRUE(m_link.m_connects.empty());
}

// The kick itself takes the link down, so this test need not do it. One tick then resets the link
// once and sends one validation.
TEST_F(OtherMessages, ReconnectingKickReconnectsOnTheNextTick) {
    Handle(Kick(0, 1));
    // Set after the kick's own box has been answered, so it can only serve a box that comes up
    // during the tick.
    m_view.m_answer = kAnswerOk;
    Tick();
    EXPECT_EQ(m_link.m_resets, 1);
    EXPECT_EQ(m_link.CountSent("PlayerInfoValidate"), 1);
}

TEST_F(OtherMessages, MoneyShortageOpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        int answer;
        bool opened;
    };
    // The third row refuses a good address by the answer alone; the last four say yes, so there
    // the address alone is what stops the opening.
    const Case cases[] = {
        {"http://127.0.0.1:8080/pay", kAnswerYes, true},
        {"https://127.0.0.1/pay?u=1", kAnswerYes, true},
        {"http://127.0.0.1/pay", kAnswerNo, false},
        {"file:///C:/Windows/notepad.exe", kAnswerYes, false},
        {"javascript:alert(1)", kAnswerYes, false},
        {"C:\\x.exe", kAnswerYes, false},
        {"", kAnswerYes, false},
    };
    for (const Case& c : cases) {
        RecordingView view;
        ScriptedLink link;
        CTableLogic table(&view, &link, &m_clock);
        // The box is answered while the message is being handled, so the answer has to be in place
        // before the call.
        view.m_answer = c.answer;
        auto* m = new CMoneyIsnotEnoughMsg;
        m->text = "money low";
        m->address = c.address;
        table.HandleServerMessage(m);
        ASSERT_EQ(view.m_boxes.size(), 1u);
        EXPECT_EQ(view.m_boxes[0].type, kBoxYesNo);
        EXPECT_EQ(view.m_opened.size(), c.opened ? 1u : 0u) << c.address;
        // Nothing was opened in the other cases, so there is no first entry to read.
        if (c.opened) {
            EXPECT_EQ(view.m_opened[0], c.address);
        }
        EXPECT_EQ(view.m_quits, 1) << c.address;
    }
}

// Cancel counts as no: the updater stays unstarted. The table quits after any of the three
// answers, since the old version cannot go on.
TEST_F(OtherMessages, OldVersionStartsTheUpdaterOnlyOnYes) {
    for (int answer : {kAnswerYes, kAnswerNo, kAnswerCancel}) {
        RecordingView view;
        ScriptedLink link;
        CTableLogic table(&view, &link, &m_clock);
        view.m_answer = answer;
        table.HandleServerMessage(new CVersionErroMsg);
        ASSERT_EQ(view.m_boxes.size(), 1u);
        EXPECT_EQ(view.m_boxes[0].text, "您目前的版本需要更新才能继续\n，现在下载更新吗？");
        EXPECT_EQ(view.m_boxes[0].type, kBoxYesNo | kBoxWarning);
        if (answer == kAnswerYes) {
            // Stops the test before the first run is read from an empty list.
            ASSERT_EQ(view.m_runs.size(), 1u);
            EXPECT_EQ(view.m_runs[0], "Updater\\Updater.exe QTZ");
        } else {
            EXPECT_TRUE(view.m_runs.empty());
        }
        EXPECT_EQ(view.m_quits, 1);
    }
}

// Nobody is seated here, so the money has no record to go into. The lobby must still hear it under
// my name, and handling it must not create a seat as a side effect.
TEST_F(OtherMessages, NewMoneyWithoutMyRecordReportsAndLeavesNoSeat) {
    auto* m = new CPlayerMoneyNew;
    m->money = "1234.5";
    Handle(m);
    ASSERT_EQ(m_view.m_reports.size(), 1u);
    EXPECT_EQ(m_view.m_reports[0].name, "1001");
    // Times ten keeps the half through the cast: 1234.5 becomes 12345, while a text read as a
    // whole number would give 12340.
    EXPECT_EQ(static_cast<int>(m_view.m_reports[0].money * 10), 12345);
    for (CPlayerSeat* seat : m_table.m_seats)
        EXPECT_EQ(seat, nullptr);
    EXPECT_EQ(m_table.MySeat(), nullptr);
}

TEST_F(OtherMessages, NewMoneyWithMyRecordSetsIt) {
    SeatThree();
    // Drops what seating reported, so that the single report counted below belongs to the money
    // message.
    m_view.m_reports.clear();
    auto* m = new CPlayerMoneyNew;
    m->money = "77";
    Handle(m);
    ASSERT_NE(m_table.MySeat(), nullptr);
    EXPECT_EQ(static_cast<int>(m_table.MySeat()->m_money), 77);
    ASSERT_EQ(m_view.m_reports.size(), 1u);
    EXPECT_EQ(static_cast<int>(m_view.m_reports[0].money), 77);
}

// Both messages carry a change, not a new balance: 100 plus the goal's 30 is 130, less the stake
// of 20 is 110. CPlayerMoneyNew, in contrast, replaces the amount.
TEST_F(OtherMessages, GoalsAndBetsChangeMyMoney) {
    SeatThree(); // my money 100
    auto* goal = new CBetResultMsg;
    goal->playerId = "1003"; // another player's goal still counts as mine
    goal->money = 30;
    Handle(goal);
    EXPECT_EQ(static_cast<int>(m_table.MySeat()->m_money), 130);
    auto* bet = new CBetSuccessMsg;
    bet->amount = 20;
    Handle(bet);
    EXPECT_EQ(static_cast<int>(m_table.MySeat()->m_money), 110);
    // One box after two messages: the goal shows none, the bet shows its own.
    ASSERT_EQ(m_view.m_boxes.size(), 1u);
    EXPECT_EQ(m_view.m_boxes[0].text, "成功下注20元");
    EXPECT_EQ(m_view.m_boxes[0].countdown, 5);
    // Reports from seating are still in the list, so only a lower bound and the last entry are
    // checked.
    ASSERT_GE(m_view.m_reports.size(), 2u);
    EXPECT_EQ(static_cast<int>(m_view.m_reports.back().money), 110);
}

// The rank list sets the number of rows and their order, which is not sorted. Each row takes its
// entry from every column long enough to have one: row 1 finds "b" and "-2" but nothing in the
// third column, which has one entry.
TEST_F(OtherMessages, RankingRowsTakeTheTextsThatCame) {
    auto* m = new CRankTopNMsg;
    m->rank = {3, 1, 2};
    m->column1 = {"a", "b"};
    m->column2 = {"+5", "-2"};
    m->column3 = {"9"};
    Handle(m);
    ASSERT_EQ(m_view.m_rankRows.size(), 3u);
    EXPECT_EQ(m_view.m_rankRows[0].number, 3);
    EXPECT_EQ(m_view.m_rankRows[0].texts, (std::vector<std::string>{"a", "+5", "9"}));
    EXPECT_EQ(m_view.m_rankRows[1].texts, (std::vector<std::string>{"b", "-2"}));
    EXPECT_EQ(m_view.m_rankRows[2].number, 2);
    EXPECT_TRUE(m_view.m_rankRows[2].texts.empty()); // only a number
}

// A message that comes while there is no panel is dropped, not kept: after the second one the
// panel holds two lines, not four. The advert address is the setting with the stage and type of
// the message added.
TEST_F(OtherMessages, RemainTimeWaitsForThePanel) {
    m_link.m_settings["advulr1"] = "http://127.0.0.1:8080/ad";
    auto make = [] {
        auto* m = new CRemainTimeMsg;
        m->remain = 3725;
        m->stageId = 4;
        m->cnstType = 2;
        return m;
    };
    m_view.m_hasPanel = false;
    Handle(make());
    EXPECT_TRUE(m_view.m_panel.empty());
    m_view.m_hasPanel = true;
    Handle(make());
    EXPECT_EQ(m_view.m_panel,
              (std::vector<std::string>{"remain 3725",
                                        "ad http://127.0.0.1:8080/ad?stageid=4&cnsttype=2"}));
}

// The first two values share one line, and a negative rank is passed on with its sign.
TEST_F(OtherMessages, PlayerRankFeedsThePanel) {
    auto* m = new CPlayerRankMsg;
    m->value1 = -3;
    m->value2 = 120;
    m->text = "+15";
    m->value3 = 7;
    Handle(m);
    EXPECT_EQ(m_view.m_panel, (std::vector<std::string>{"rank -3/120", "net +15", "games 7"}));
}

// Only m_visible 1 and 2 show the name; 0, -1 and 3 put a dash in its place. A system line is the
// bare text, without name or line break. With no panel the line is dropped.
TEST_F(OtherMessages, ChatLinesNameTheSpeakerOnlyAtVisibleTables) {
    struct Case {
        int visible;
        int sysMsg;
        const char* line;
    };
    const Case cases[] = {
        {1, 0, "[nick]: hello\r\n"}, {2, 0, "[nick]: hello\r\n"}, {3, 0, "[-]: hello\r\n"},
        {0, 0, "[-]: hello\r\n"},    {-1, 0, "[-]: hello\r\n"},   {1, 1, "hello"},
    };
    for (const Case& c : cases) {
        m_view.m_chat.clear();
        m_table.m_visible = c.visible;
        Handle(Chat(c.sysMsg, "nick", "hello"));
        ASSERT_EQ(m_view.m_chat.size(), 1u);
        EXPECT_EQ(m_view.m_chat[0], c.line) << c.visible;
    }
    m_view.m_chat.clear();
    m_view.m_hasPanel = false;
    Handle(Chat(0, "nick", "hello"));
    EXPECT_TRUE(m_view.m_chat.empty());
}

// Unlike a system chat line, a notice gets a line break at its end. The colour is not compared
// here.
TEST_F(OtherMessages, NoticeIsAGreenLine) {
    auto* m = new CGameNotice;
    m->body = "match starts";
    Handle(m);
    EXPECT_EQ(m_view.m_chat, (std::vector<std::string>{"match starts\r\n"}));
}

// When leaving is allowed the table quits without asking. Otherwise a box asks, and there yes
// means stay: yes gives no quit, no gives one.
TEST_F(OtherMessages, LeavingAndSignUpAnswers) {
    struct Case {
        int allow;
        int answer;
        int quits;
    };
    const Case leaving[] = {{1, kAnswerYes, 1}, {0, kAnswerYes, 0}, {0, kAnswerNo, 1}};
    for (const Case& c : leaving) {
        RecordingView view;
        ScriptedLink link;
        CTableLogic table(&view, &link, &m_clock);
        view.m_answer = c.answer;
        auto* m = new CNotyfyQuitMsg;
        m->allow = c.allow;
        table.HandleServerMessage(m);
        EXPECT_EQ(view.m_boxes.size(), c.allow ? 0u : 1u);
        EXPECT_EQ(view.m_quits, c.quits) << c.allow << " " << c.answer;
    }
    // For the sign-up the answers lead elsewhere: yes asks for a desk and stays, no quits and
    // sends nothing.
    for (int answer : {kAnswerYes, kAnswerNo}) {
        RecordingView view;
        ScriptedLink link;
        CTableLogic table(&view, &link, &m_clock);
        view.m_answer = answer;
        auto* m = new CAskPlayerSignUpMsg;
        m->inform = "sign up?";
        table.HandleServerMessage(m);
        EXPECT_EQ(link.CountSent("RequestDesk"), answer == kAnswerYes ? 1 : 0);
        EXPECT_EQ(view.m_quits, answer == kAnswerYes ? 0 : 1);
    }
}

// One table takes all four messages in turn, so the later checks also cover what the earlier ones
// left behind. The room number goes into the box and is kept in the link.
TEST_F(OtherMessages, VipDeskAndDeskRequests) {
    auto* created = new CVipCreateSuccessMsg;
    created->gameId = "8812";
    Handle(created);
    ASSERT_EQ(m_view.m_boxes.size(), 1u);
    EXPECT_EQ(m_view.m_boxes[0].text,
              "您已经成功创建了VIP桌\n房号：8812\n密码：pw\n要求帐户最低金额：10");
    EXPECT_EQ(m_link.m_gameId, "8812");
    Handle(new CNotifyRequestDeskMsg);
    ASSERT_EQ(m_link.CountSent("RequestDesk"), 1);
    EXPECT_NE(m_link.m_sent.back().find("r9"), std::string::npos);
    auto* failed = new CValidateFaileMsg;
    failed->reason = "bad ticket";
    Handle(failed);
    // The VIP box is still first in the list, so the newest one is read. A failed validation only
    // tells the reason; the table stays open.
    EXPECT_EQ(m_view.m_boxes.back().text, "bad ticket");
    EXPECT_EQ(m_view.m_quits, 0);
    auto* arrange = new CWaittingArrangeMsg;
    arrange->playerCount = 12;
    Handle(arrange);
    // Comparing the whole list also shows that the three messages before wrote nothing to the
    // panel.
    EXPECT_EQ(m_view.m_panel, (std::vector<std::string>{"group 12"}));
}
