// The login worker: its operations one by one (replies, the version check,
// the status line, the state rules), its run loop in this process against
// the scripted lobby server, and the whole start-up and login through the
// console driver, in text and packet form, with and without server choice.
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LoginRoad.h"
#include "LoginTicket.h"
#include "NLogin.h"
#include "NetEngineEx.h"
#include "PeerHost.h"
#include "ServerChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using loginroad::DriverRun;
using loginroad::Hex;
using loginroad::Installation;
using loginroad::Lines;
using loginroad::Loopback;
using loginroad::OwnerWindow;
using loginroad::RunDriver;
using loginroad::WaitFor;

namespace {

// Gives the texts of the status lines the owner has received, in the order it recorded them. The
// lines are posted, not sent, so a test has to pump the owner window first; otherwise the result
// is empty even though the login has posted something.
std::vector<std::string> Posted(const OwnerWindow& owner) {
    std::vector<std::string> out;
    for (const auto& r : owner.Of(CNLogin::kStatusMessage))
        out.push_back(r.text);
    return out;
}

// ------------------------------------------------------- one operation at a time

class LoginOperations : public ::testing::Test {
protected:
    // Prepares a login without calling Begin, so the tests call its operations directly on their
    // own thread. The configuration is written before it is loaded, and the store pointer is
    // fetched only after the load. No server files are written here.
    void SetUp() override {
        m_inst.WriteConfig();
        m_inst.LoadIntoFreshStore();
        m_store = CLobbyData::Instance();
        m_store->m_userName = "u1";
        m_store->m_digest = CredentialDigest("pw1", kDefaultLoginSalt);
        m_login.reset(new CNLogin);
        m_login->m_owner = m_owner.Handle();
    }
    // The login goes before the store and the address book, which its operations use. Both
    // singletons are destroyed so that nothing set by one test is left for the next.
    void TearDown() override {
        m_login.reset();
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
    }
    // Posted messages reach the window only while its own thread runs a message loop. Checks on
    // posted lines, and on their absence, therefore follow a call of this.
    void Pump() { m_owner.PumpFor(50); }

    Installation m_inst;
    OwnerWindow m_owner;
    // Borrowed from the singleton and not deleted here; it is invalid once TearDown has destroyed
    // the store.
    CLobbyData* m_store = nullptr;
    std::unique_ptr<CNLogin> m_login;
};

TEST_F(LoginOperations, ANewLoginAsksToLogIn) {
    CNLogin fresh;
    EXPECT_EQ(CNLogin::kCreated, fresh.GetState());
    EXPECT_STREQ("请登录", fresh.GetStatusText());
    EXPECT_EQ(nullptr, fresh.m_owner.load());
}

TEST_F(LoginOperations, MissingVersionTextStopsTheLogin) {
    // The address book was never loaded: no version to send.
    EXPECT_EQ(0, m_login->SendLogin());
    // The state is kLost, and the two texts differ by design of the expectation: the status text
    // has no closing mark, while the posted line ends in one. Several other cases below have such
    // pairs, so both are checked separately.
    EXPECT_EQ(CNLogin::kLost, m_login->GetState());
    EXPECT_STREQ("无法读取版本号，请重新安装程序", m_login->GetStatusText());
    Pump();
    EXPECT_EQ(std::vector<std::string>{"无法读取版本号，请重新安装程序！"}, Posted(m_owner));
}

// The key reply completes the second half of the login: the ticket is made from the stored digest,
// the salt and the server's key, and is left in the store. The test does not delete the message
// after handing it to OnReply.
TEST_F(LoginOperations, LoginKeyIsAnsweredWithTheTicket) {
    auto* key = new CLoginAckMsg;
    key->key = "00112233445566778899aabbccddeeff";
    m_login->OnReply(key);
    EXPECT_EQ(LoginTicket(m_store->m_digest, kDefaultLoginSalt, "00112233445566778899aabbccddeeff"),
              m_store->m_ticket);
    EXPECT_EQ(CNLogin::kCreated, m_login->GetState()) << "the state stays";
    EXPECT_STREQ("正在验证身份", m_login->GetStatusText());
    Pump();
    EXPECT_EQ(std::vector<std::string>{"正在验证身份。。。"}, Posted(m_owner));
}

TEST_F(LoginOperations, TheSaltComesFromTheSetting) {
    m_inst.system["loginsalt"] = "qwertyui";
    // The file is rewritten but the store is not loaded again, so the new salt has to reach
    // OnReply from the setting itself. The stored digest still comes from the default salt; only
    // the salt in the ticket step changes, which the EXPECT_NE below confirms.
    m_inst.WriteConfig();
    auto* key = new CLoginAckMsg;
    key->key = "k";
    m_login->OnReply(key);
    EXPECT_EQ(LoginTicket(m_store->m_digest, "qwertyui", "k"), m_store->m_ticket);
    EXPECT_NE(LoginTicket(m_store->m_digest, kDefaultLoginSalt, "k"), m_store->m_ticket);
}

TEST_F(LoginOperations, FailedLoginShowsTheReason) {
    auto* failed = new CLoginFailedMsg;
    failed->reason = "密码错误";
    m_login->OnReply(failed);
    // Handling a single reply gives kRefused. In a full run the same refusal ends as kFailed,
    // which is why the driver tests expect exit code 9 for it.
    EXPECT_EQ(CNLogin::kRefused, m_login->GetState());
    // The server's reason is followed by a fixed request to log in again, and here the status text
    // and the posted line are the same.
    EXPECT_STREQ("密码错误，请重新登录！", m_login->GetStatusText());
    Pump();
    EXPECT_EQ(std::vector<std::string>{"密码错误，请重新登录！"}, Posted(m_owner));
}

TEST_F(LoginOperations, SuccessKeepsTheAccountValues) {
    for (int locked = 0; locked < 2; ++locked) {
        // Each round needs a new login, because the state reached in the round before would
        // remain. The unlocked round comes first, when no line has been posted yet, so its check
        // for an empty list is meaningful.
        m_login.reset(new CNLogin);
        m_login->m_owner = m_owner.Handle();
        auto* success = new CLoginSuccessMsg;
        success->money = "1234";
        success->nickName = "牌友";
        success->moneyVesk = "56";
        success->gouWuJuan = "9";
        success->extra = "x1";
        success->sex = 1;
        success->locked = locked;
        success->memberId = "77";
        // The account values are stored whether or not the account is locked. Only the outcome
        // differs: locked 0 gives kLoggedIn and posts nothing, locked 1 gives kRefused and posts a
        // line worded differently from the status text.
        m_login->OnReply(success);
        EXPECT_EQ("1234", m_store->m_money);
        EXPECT_EQ("牌友", m_store->m_nickName);
        EXPECT_EQ("56", m_store->m_moneyVesk);
        EXPECT_EQ("9", m_store->m_gouWuJuan);
        EXPECT_EQ("x1", m_store->m_extra);
        EXPECT_EQ(1, m_store->m_sex);
        EXPECT_EQ(locked, m_store->m_locked);
        Pump();
        if (locked) {
            EXPECT_EQ(CNLogin::kRefused, m_login->GetState());
            EXPECT_STREQ("您已成功登录，但是您的帐户已被锁定。", m_login->GetStatusText());
            EXPECT_EQ(std::vector<std::string>{"登录失败，用户帐户已经被锁定。"}, Posted(m_owner));
        } else {
            EXPECT_EQ(CNLogin::kLoggedIn, m_login->GetState());
            EXPECT_TRUE(Posted(m_owner).empty());
        }
    }
}

TEST_F(LoginOperations, ANewerVersionStaysTheState) {
    m_login->OnReply(new CNeedUpdateMsg);
    EXPECT_EQ(CNLogin::kNewVersion, m_login->GetState());
    EXPECT_STREQ("发现最新版本!", m_login->GetStatusText());
    // A failure reply arriving after the version reply must not hide that an update is needed,
    // whereas kAbandoned must still get through, or a closing owner could not end the login.
    auto* failed = new CLoginFailedMsg;
    failed->reason = "x";
    m_login->OnReply(failed);
    EXPECT_EQ(CNLogin::kNewVersion, m_login->GetState()) << "only 4 and 12 replace 11";
    m_login->SetState(CNLogin::kAbandoned);
    EXPECT_EQ(CNLogin::kAbandoned, m_login->GetState());
}

// PollReply takes one message per call. The queue goes from PlayerCount, Notice to Notice alone
// after the first call, and is still Notice after the second, which took it out and put it back.
TEST_F(LoginOperations, OtherMessagesGoBackToTheQueue) {
    m_store->PushMessage(new CPlayerCountList);
    m_store->PushMessage(new CNoticeMsg);
    m_login->PollReply(); // PlayerCount: dropped
    m_login->PollReply(); // Notice: back to the end of the queue
    CMessage* back = m_store->PopMessage();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(LOBBY_MSG_NOTICE, back->type);
    // A popped message belongs to the caller, so the test deletes it. The empty queue afterwards
    // shows that PlayerCount was not put back as well.
    delete back;
    EXPECT_EQ(nullptr, m_store->PopMessage());
}

// Both calls post a line when an owner is set, as the tests above show. The second one fails for
// lack of a version text, so the failure path is covered without an owner too.
TEST_F(LoginOperations, WithoutOwnerNothingIsPosted) {
    m_login->m_owner = nullptr;
    auto* failed = new CLoginFailedMsg;
    failed->reason = "r";
    m_login->OnReply(failed);
    m_login->SendLogin();
    Pump();
    EXPECT_TRUE(m_owner.Records().empty());
}

TEST_F(LoginOperations, TheStatusLineGrowsDotsWhileWaiting) {
    m_login->SetStatusText("通信中");
    m_login->SetState(CNLogin::kSent);
    // Setting the last animation time back by 100 ms makes the 50 ms step due at once, without
    // sleeping. Draw renews that time when it adds a dot, which is why the second Draw, following
    // directly, adds none.
    m_login->m_animTick = GetTickCount() - 100;
    m_login->Draw(nullptr, 0, 0, 0, 0);
    EXPECT_STREQ("通信中.", m_login->GetStatusText());
    m_login->Draw(nullptr, 0, 0, 0, 0);
    EXPECT_STREQ("通信中.", m_login->GetStatusText()) << "not again within 50 ms";
    // 7 bytes now; the 18th dot would make 25.
    std::string last;
    // The text is three characters of two GBK bytes, 6 in all, and 7 with the first dot. Seventeen
    // more rounds bring it to 24, which is still allowed; the eighteenth would pass the limit, so
    // the text falls back to its 6 bytes.
    for (int i = 0; i < 18; ++i) {
        m_login->m_animTick = GetTickCount() - 100;
        m_login->Draw(nullptr, 0, 0, 0, 0);
        last = m_login->GetStatusText();
    }
    EXPECT_STREQ("通信中", last.c_str()) << "past 24 bytes the dots go";
    m_login->SetState(CNLogin::kFailed);
    m_login->m_animTick = GetTickCount() - 100;
    m_login->Draw(nullptr, 0, 0, 0, 0);
    EXPECT_STREQ("通信中", m_login->GetStatusText()) << "no dots after the end";
}

TEST_F(LoginOperations, BeginFailsWithoutAThread) {
    CJetThread::s_refuseThreads = true;
    const int begun = m_login->Begin(0);
    // The flag is static and would make later tests fail to start their threads, so it is put back
    // before anything is checked.
    CJetThread::s_refuseThreads = false;
    // A return of 0 is the only sign of this failure: the state does not change, so a caller that
    // merely polled the state would wait for a run that never started.
    EXPECT_EQ(0, begun);
    EXPECT_EQ(CNLogin::kCreated, m_login->GetState());
}

// ------------------------------------------------- the run loop in this process

class LoginRun : public ::testing::Test {
protected:
    // The login goes first because its run loop uses the store. Deleting it waits for that loop to
    // end, so the store and the address book are destroyed only when no thread works with them.
    void TearDown() override {
        m_login.reset();
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
    }

    // The store as the start-up sequence leaves it, the current server the
    // given port.
    void Install(int comport, const std::vector<ServerEntry>& servers = {}) {
        m_inst.WriteConfig();
        // An empty list stands for a single server, the one at comport, so most tests need not
        // name any.
        m_inst.WriteServers(servers.empty() ? std::vector<ServerEntry>{Loopback(comport)}
                                            : servers);
        // The current server is taken from this file and not from the server list. For a comport
        // of 7000 the ports written are 7001 and 7000.
        m_inst.WriteUpdater("127.0.0.1", comport + 1, comport);
        m_inst.LoadIntoFreshStore();
        m_store = CLobbyData::Instance();
        // The engines must be up before a test calls Begin, since the run connects through the
        // store.
        ASSERT_EQ(1, m_store->InitEngines(1));
        m_store->m_userName = "u1";
        m_store->m_digest = CredentialDigest("pw1", kDefaultLoginSalt);
        m_login.reset(new CNLogin);
        m_login->m_owner = m_owner.Handle();
    }

    // Declared first and therefore destroyed last, after the login and the owner window that
    // depend on it.
    loginroad::Servers m_host;
    Installation m_inst;
    OwnerWindow m_owner;
    CLobbyData* m_store = nullptr;
    std::unique_ptr<CNLogin> m_login;
};

// A server that completes the connection only after about a second: the
// login is seen connecting, then logs in.
TEST_F(LoginRun, ConnectingThenLoggedIn) {
    const auto peer = m_host.Start("lobby_server.py --user u1:pw1 --stall-accept 1500");
    Install(peer.port);
    ASSERT_EQ(1, m_login->Begin(0));
    ASSERT_TRUE(WaitFor([&] { return m_login->GetState() == CNLogin::kConnecting; }, 5000));
    // A second look after 100 ms, well inside the server's delay of 1500 ms, shows that connecting
    // is a state the login stays in and not one it merely passes through.
    Sleep(100);
    EXPECT_EQ(CNLogin::kConnecting, m_login->GetState());
    EXPECT_STREQ("正在连接服务器", m_login->GetStatusText());
    // From here the owner is pumped while waiting, so the lines the run posts are received as they
    // would be by a real window.
    ASSERT_TRUE(
        m_owner.PumpUntil([&] { return m_login->GetState() == CNLogin::kLoggedIn; }, 20000));
    EXPECT_EQ(1u, Lines(m_host.Stop(peer), "VALIDATE text id=u1 ok").size());
}

// The owner closes while the server choice runs: the run ends at once.
TEST_F(LoginRun, AbandonedDuringTheChoice) {
    const auto peer = m_host.Start("lobby_server.py --user u1:pw1 --ping-silent");
    m_inst.system["time2"] = "20000";
    Install(peer.port);
    // Index 3 holds time4. A value other than 0, together with Begin's flag of 1, makes the run
    // choose a server before it connects; with either one missing it would go to the current
    // server first.
    m_store->m_timeValue[3] = 1;
    ASSERT_EQ(1, m_login->Begin(1));
    ASSERT_TRUE(WaitFor([&] { return m_login->GetState() == CNLogin::kChoosing; }, 5000));
    m_owner.PumpFor(100);
    EXPECT_EQ(std::vector<std::string>{"正在选择服务器。。。"}, Posted(m_owner));
    // The handle is opened while the run is still going. It keeps the thread object valid after
    // the thread has ended, so the wait below works however quickly the run stops.
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, m_login->ThreadId());
    ASSERT_NE(nullptr, thread);
    m_login->SetState(CNLogin::kAbandoned);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 3000)) << "the run did not end";
    CloseHandle(thread);
    // The ending run must leave the abandoned state alone and not replace it with a failure of its
    // own.
    EXPECT_EQ(CNLogin::kAbandoned, m_login->GetState());
    EXPECT_TRUE(Lines(m_host.Stop(peer), "LOGIN").empty());
}

// Deleting a login whose loop is held up (here: waiting for the store lock)
// waits for the loop to end instead of freeing the object under it.
TEST_F(LoginRun, DeletingTheLoginWaitsForItsLoop) {
    // The server takes the login but never replies, so the loop keeps polling in kSent and is
    // certain to need the store lock again.
    const auto peer = m_host.Start("lobby_server.py --silent");
    Install(peer.port);
    ASSERT_EQ(1, m_login->Begin(0));
    ASSERT_TRUE(WaitFor([&] { return m_login->GetState() == CNLogin::kSent; }, 10000));
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, m_login->ThreadId());
    ASSERT_NE(nullptr, thread);

    std::atomic<bool> held{false};
    std::thread holder([&] {
        CAutoLock<LobbyStoreLock> guard(&m_store->m_lock);
        // Set only once the lock is held. Without this signal the test could delete the login
        // before the loop had anything to wait for.
        held = true;
        Sleep(600);
    });
    ASSERT_TRUE(WaitFor([&] { return held.load(); }, 5000));
    Sleep(50); // the loop's next turn now waits for the lock
    const DWORD start = GetTickCount();
    m_login.reset();
    const DWORD took = GetTickCount() - start;
    // A wait of 0 ms only asks whether the thread has already ended. It must have, because the
    // delete has returned.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0)) << "freed while its loop ran";
    // About 550 of the 600 ms remain when the delete starts. The bound of 300 leaves room for
    // scheduling and still proves that the delete was held up by the lock.
    EXPECT_GE(took, 300u);
    // A std::thread destroyed while joinable ends the process, so the holder is joined before it
    // leaves scope.
    holder.join();
    CloseHandle(thread);
}

// ---------------------------------------------------- the whole road, by driver

class LoginRoad : public ::testing::Test {
protected:
    // The installation with one lobby server as the current server and a
    // notice page.
    void Install(int comport, const std::string& msgType,
                 const std::vector<ServerEntry>& servers = {}) {
        m_notice = m_host.Start("lobby_server.py --http --notice Welcome");
        // The tick count gives the page a name of its own for each installation, so a later one
        // does not ask for the same address.
        m_inst.system["notice_url"] = "http://127.0.0.1:" + std::to_string(m_notice.port) + "/n" +
                                      std::to_string(GetTickCount()) + ".htm";
        // "0" makes the lobby use text messages and "1" packets; the server's log names the form
        // it received.
        m_inst.msgType = msgType;
        // Settings are written here, so a test fills m_inst.system before calling Install. A later
        // change would need another WriteConfig to reach the driver.
        m_inst.WriteConfig();
        m_inst.WriteServers(servers.empty() ? std::vector<ServerEntry>{Loopback(comport)}
                                            : servers);
        m_inst.WriteUpdater("127.0.0.1", comport + 1, comport);
    }
    // The driver is a process of its own, so the tests see only its output lines and its exit
    // code. That code is the login's last state, such as 2 for logged in or 9 for failed, and 100
    // if there was none.
    DriverRun Drive(const std::string& user, const std::string& pass,
                    const std::string& options = "") {
        // The folder ends in a backslash: doubled before the closing quote,
        // or it would escape the quote.
        return RunDriver("\"" + m_inst.Folder() + "\\\" " + user + " " + pass + " " + options);
    }
    static std::string Msg(const std::string& text) { return "MSG 0x1BF3 " + Hex(text); }
    // No lines give an empty text, so a missing line shows up as a failed comparison and not as a
    // crash on back().
    static std::string Last(const std::vector<std::string>& lines) {
        return lines.empty() ? std::string() : lines.back();
    }

    loginroad::Servers m_host;
    testpeers::Peer m_notice;
    Installation m_inst;
};

// Six groups joined by hyphens, each of two, one or no hexadecimal digits. Both "MAC text
// 0-1a-2b-3c-4d-5e" and "MAC text -----" match, so the test does not depend on the machine's
// hardware.
const std::regex kMacLine("MAC text [0-9a-f]{0,2}(-[0-9a-f]{0,2}){5}");

TEST_F(LoginRoad, LogsInWithTextMessages) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1");
    Install(lobby.port, "0");
    // The name is given in capitals on purpose: the driver lowers it before storing it, and the
    // server has to see u1.
    const DriverRun run = Drive("U1", "pw1");
    EXPECT_EQ(2, run.exitCode) << run.All();
    // The notice page's text arrives with the start-up result. Its wParam of 1 is what makes the
    // driver start the login.
    EXPECT_TRUE(run.Has("MSG 0x401 1 " + Hex("Welcome"))) << run.All();
    // Success posts no line of its own, so exactly these two are expected: one for sending the
    // login and one for answering the key.
    EXPECT_EQ((std::vector<std::string>{Msg("通信中。。。"), Msg("正在验证身份。。。")}),
              run.With("MSG 0x1BF3"))
        << run.All();
    EXPECT_TRUE(run.Has("STATE 2"));
    const auto lines = m_host.Stop(lobby);
    EXPECT_EQ(std::vector<std::string>{"LOGIN text id=u1 version=1.0.0.1 gamename=Tovarin"},
              Lines(lines, "LOGIN"));
    EXPECT_EQ(std::vector<std::string>{"VALIDATE text id=u1 ok"}, Lines(lines, "VALIDATE"));
    const auto mac = Lines(lines, "MAC");
    ASSERT_EQ(1u, mac.size());
    EXPECT_TRUE(std::regex_match(mac[0], kMacLine)) << mac[0];
}

// A lobby set to packets sends nothing but packets: the server takes no text
// frame from it, and the machine identifier line, which has no packet form,
// is not sent.
TEST_F(LoginRoad, LogsInWithPackets) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1 --packet-only");
    Install(lobby.port, "1");
    const DriverRun run = Drive("u1", "pw1");
    EXPECT_EQ(2, run.exitCode) << run.All();
    const auto lines = m_host.Stop(lobby);
    // The packet form carries no game name.
    EXPECT_EQ(std::vector<std::string>{"LOGIN packet id=u1 version=1.0.0.1 gamename="},
              Lines(lines, "LOGIN"));
    EXPECT_EQ(std::vector<std::string>{"VALIDATE packet id=u1 ok"}, Lines(lines, "VALIDATE"));
    EXPECT_EQ(1u, Lines(lines, "SENT packet LoginSuccess").size());
    EXPECT_TRUE(Lines(lines, "REFUSED").empty()) << "a text frame went to the server";
    EXPECT_TRUE(Lines(lines, "MAC").empty());
    EXPECT_TRUE(Lines(lines, "RECV").empty()) << "something without a packet form went out";
}

// A pass phrase of 56 bytes makes the credential digest's input exactly 64
// bytes, and the default key of 32 digits the ticket's: both ends must pad
// the same way.
TEST_F(LoginRoad, WholeBlockInputsAgreeWithTheServer) {
    // 56 bytes leave 8 of the 64 for the salt, so a different salt length would move this case off
    // the block boundary.
    const std::string pass(56, 'p');
    const auto lobby = m_host.Start("lobby_server.py --user u1:" + pass);
    Install(lobby.port, "0");
    const DriverRun run = Drive("u1", pass);
    EXPECT_EQ(2, run.exitCode) << run.All();
    EXPECT_EQ(1u, Lines(m_host.Stop(lobby), "VALIDATE text id=u1 ok").size());
}

TEST_F(LoginRoad, WrongPassPhraseFailsAtTheServer) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1");
    Install(lobby.port, "0");
    const DriverRun run = Drive("u1", "pw2");
    EXPECT_EQ(9, run.exitCode) << run.All();
    // The server hands out its key before it can judge the pass phrase, so the line about checking
    // the identity still comes before the refusal.
    EXPECT_EQ((std::vector<std::string>{Msg("通信中。。。"), Msg("正在验证身份。。。"),
                                        Msg("密码错误，请重新登录！")}),
              run.With("MSG 0x1BF3"))
        << run.All();
    EXPECT_EQ("STATUS " + Hex("密码错误，请重新登录！"), Last(run.With("STATUS")));
    const auto lines = m_host.Stop(lobby);
    EXPECT_EQ(std::vector<std::string>{"VALIDATE text id=u1 bad"}, Lines(lines, "VALIDATE"));
    // The machine identifier is sent after a successful login, so a refused one must not give it
    // away.
    EXPECT_TRUE(Lines(lines, "MAC").empty());
}

TEST_F(LoginRoad, UnknownAccountIsRefused) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1");
    Install(lobby.port, "1");
    const DriverRun run = Drive("nobody", "pw1");
    EXPECT_EQ(9, run.exitCode) << run.All();
    EXPECT_EQ(Msg("用户不存在，请重新登录！"), Last(run.With("MSG 0x1BF3"))) << run.All();
}

TEST_F(LoginRoad, LockedAccountIsRefusedAfterSuccess) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1:locked");
    Install(lobby.port, "0");
    const DriverRun run = Drive("u1", "pw1");
    EXPECT_EQ(9, run.exitCode) << run.All();
    EXPECT_EQ(Msg("登录失败，用户帐户已经被锁定。"), Last(run.With("MSG 0x1BF3"))) << run.All();
    // The server accepted the ticket; the refusal is made by the client from the locked flag in
    // the success message. The run's move to kFailed keeps the more exact status text.
    EXPECT_EQ("STATUS " + Hex("您已成功登录，但是您的帐户已被锁定。"), Last(run.With("STATUS")));
    EXPECT_EQ(1u, Lines(m_host.Stop(lobby), "VALIDATE text id=u1 ok").size());
}

TEST_F(LoginRoad, LowClientVersionAsksForTheUpdater) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1 --low-version");
    Install(lobby.port, "1");
    const DriverRun run = Drive("u1", "pw1");
    EXPECT_EQ(11, run.exitCode) << run.All();
    // The driver ends on this message and not on state 11 itself, so without the post the run
    // would last until the driver's limit.
    EXPECT_TRUE(run.Has("MSG 0x402 1")) << run.All();
    // Handling the reply alone leaves this text with a closing mark. By the end of the run it is
    // shown without one.
    EXPECT_EQ("STATUS " + Hex("发现最新版本"), Last(run.With("STATUS"))) << run.All();
    EXPECT_TRUE(Lines(m_host.Stop(lobby), "VALIDATE").empty());
}

TEST_F(LoginRoad, ASilentServerTimesOut) {
    const auto lobby = m_host.Start("lobby_server.py --silent");
    m_inst.system["time3"] = "1500";
    Install(lobby.port, "0");
    const DWORD start = GetTickCount();
    const DriverRun run = Drive("u1", "pw1");
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(9, run.exitCode) << run.All();
    // The measured time also includes the driver's start and start-up sequence, so it can only
    // exceed the reply time-out, and a lower bound is the right check.
    EXPECT_GE(took, 1500u);
    EXPECT_TRUE(run.Has("STATE 1")) << run.All();
    EXPECT_TRUE(run.Has("STATUS " + Hex("通信中"))) << run.All();
    EXPECT_EQ((std::vector<std::string>{Msg("通信中。。。"), Msg("连接服务器失败！")}),
              run.With("MSG 0x1BF3"))
        << run.All();
    EXPECT_EQ("STATUS " + Hex("连接服务器失败"), Last(run.With("STATUS")));
}

// A server that closes the connection in order instead of replying: the
// login fails as soon as the close arrives, long before the reply time-out.
TEST_F(LoginRoad, AServerThatClosesBeforeTheReplyFailsAtOnce) {
    const auto lobby = m_host.Start("lobby_server.py --close-first");
    // Both this time-out and the driver's own limit are 60 seconds. Finishing in under 20 shows
    // that the close itself ended the login.
    m_inst.system["time3"] = "60000";
    Install(lobby.port, "0");
    const DWORD start = GetTickCount();
    const DriverRun run = Drive("u1", "pw1");
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(9, run.exitCode) << run.All();
    EXPECT_LT(took, 20000u) << run.All();
    EXPECT_EQ("STATUS " + Hex("连接服务器失败"), Last(run.With("STATUS"))) << run.All();
    EXPECT_EQ(Msg("连接服务器失败！"), Last(run.With("MSG 0x1BF3"))) << run.All();
    const std::vector<std::string> lines = m_host.Stop(lobby);
    // The server must have received something before closing, or the test would only show a
    // connection that failed early.
    EXPECT_GE(std::count(lines.begin(), lines.end(), "RECV text ignored"), 1);
}

TEST_F(LoginRoad, ARefusedConnectionFails) {
    const auto closed = m_host.Start("lobby_server.py --refuse");
    Install(closed.port, "0");
    const DriverRun run = Drive("u1", "pw1");
    EXPECT_EQ(9, run.exitCode) << run.All();
    // The line about communicating is missing because the login never got as far as sending.
    EXPECT_EQ(std::vector<std::string>{Msg("连接服务器失败！")}, run.With("MSG 0x1BF3"))
        << run.All();
}

TEST_F(LoginRoad, ChoosesTheFastestServerFirst) {
    for (const std::string form : {"0", "1"}) {
        // The slow server is the current one, so logging in on the other proves that the choice
        // decided. The 700 ms between the two ping delays keep the result clear on a busy machine.
        const auto slow = m_host.Start("lobby_server.py --user u1:pw1 --ping-delay 900");
        const auto fast = m_host.Start("lobby_server.py --user u1:pw1 --ping-delay 200");
        m_inst.system["time4"] = "1";
        m_inst.system["time1"] = "0";
        Install(slow.port, form, {Loopback(slow.port), Loopback(fast.port)});
        const DriverRun run = Drive("u1", "pw1", "choose=1");
        EXPECT_EQ(2, run.exitCode) << run.All();
        EXPECT_TRUE(run.Has("STATE 6")) << run.All();
        // An empty list is turned into an empty text before indexing, so a run without lines fails
        // the comparison and prints its output.
        EXPECT_EQ(Msg("正在选择服务器。。。"),
                  (run.With("MSG 0x1BF3").empty() ? std::string() : run.With("MSG 0x1BF3")[0]))
            << run.All();
        EXPECT_EQ(1u, Lines(m_host.Stop(fast), "VALIDATE").size()) << "form " << form;
        EXPECT_TRUE(Lines(m_host.Stop(slow), "LOGIN").empty()) << "form " << form;
        // The next start connects without a choice.
        EXPECT_NE(std::string::npos, m_inst.ReadFile("config.ini").find("time4=0"));
        // The chosen server is also saved as the current one, so the next start, which skips the
        // choice, goes straight to the fast server.
        EXPECT_NE(std::string::npos, m_inst.UpdaterValue().find(std::to_string(fast.port)));
        // Install starts a new notice server each round and overwrites m_notice, so the old one is
        // stopped while it can still be named.
        m_host.Stop(m_notice);
    }
}

// No answer within time3 from the current server: one more try after a
// server choice, on the server that answered the probes.
TEST_F(LoginRoad, FallsBackToAChoiceWhenTheServerDoesNotAnswer) {
    const auto silent = m_host.Start("lobby_server.py --silent");
    const auto good = m_host.Start("lobby_server.py --user u1:pw1 --ping-delay 400");
    m_inst.system["time3"] = "1000";
    m_inst.system["time1"] = "0";
    // time4 is left unset, so the allowed choice is not made first: the run waits 1000 ms on the
    // silent server and only then probes both. The good one answers after 400 ms.
    Install(silent.port, "0", {Loopback(silent.port), Loopback(good.port)});
    const DriverRun run = Drive("u1", "pw1", "choose=1");
    EXPECT_EQ(2, run.exitCode) << run.All();
    EXPECT_TRUE(run.Has("STATUS " + Hex("正在选择服务器"))) << run.All();
    EXPECT_TRUE(run.Has("STATE 6")) << run.All();
    // A fallback choice is not announced by a posted line.
    EXPECT_EQ((std::vector<std::string>{Msg("通信中。。。"), Msg("通信中。。。"),
                                        Msg("正在验证身份。。。")}),
              run.With("MSG 0x1BF3"))
        << run.All();
    EXPECT_EQ(1u, Lines(m_host.Stop(good), "VALIDATE text id=u1 ok").size());
}

// The main window's way back after a lost connection: a new login without
// owner window on a fresh engine.
TEST_F(LoginRoad, ReconnectingTheSameWayWorks) {
    const auto lobby = m_host.Start("lobby_server.py --user u1:pw1");
    Install(lobby.port, "1");
    const DriverRun run = Drive("u1", "pw1", "again=1");
    // The code is that of the second login. It uses the name and digest the first one left in the
    // store, since the driver does not set them again.
    EXPECT_EQ(2, run.exitCode) << run.All();
    EXPECT_TRUE(run.Has("AGAIN")) << run.All();
    const auto lines = m_host.Stop(lobby);
    EXPECT_EQ(2u, Lines(lines, "VALIDATE packet id=u1 ok").size());
    EXPECT_EQ(2u, Lines(lines, "SENT packet LoginSuccess").size());
}

TEST_F(LoginRoad, BothEndsUseTheConfiguredSalt) {
    const auto same = m_host.Start("lobby_server.py --user u1:pw1 --salt zxcvbnmq");
    m_inst.system["loginsalt"] = "zxcvbnmq";
    Install(same.port, "0");
    EXPECT_EQ(2, Drive("u1", "pw1").exitCode);
    const auto other = m_host.Start("lobby_server.py --user u1:pw1");
    // Only the current server changes. The configuration keeps the special salt, so the same name
    // and pass phrase now give a ticket this server refuses.
    m_inst.WriteUpdater("127.0.0.1", other.port + 1, other.port);
    EXPECT_EQ(9, Drive("u1", "pw1").exitCode) << "the server's default salt differs";
}

} // namespace
