// The game context end to end against the scripted game server on loopback:
// the validation first, both queues in arrival order, text and packet frames,
// the engine reset, frames the client must survive.
#include "AllocationFault.h"
#include "FramePeer.h"
#include "GameContext.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "NetEngineEx.h"
#include "PeerHost.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "InstalledFolder.h"

namespace {

std::string InstalledTable() {
    return testenv::InstalledFolder() + "\\qtz\\QTZMsg.ini";
}

// A client folder of its own: <dir>\qtz\config.ini as given and the installed
// message-id table.
class ClientFolder {
public:
    explicit ClientFolder(const std::string& config) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        m_path = std::string(temp) + "qtzctx" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++serial);
        CreateDirectoryA(m_path.c_str(), nullptr);
        CreateDirectoryA((m_path + "\\qtz").c_str(), nullptr);
        std::ofstream(m_path + "\\qtz\\config.ini", std::ios::binary) << config;
        EXPECT_TRUE(
            CopyFileA(InstalledTable().c_str(), (m_path + "\\qtz\\QTZMsg.ini").c_str(), FALSE))
            << InstalledTable();
    }
    ~ClientFolder() {
        DeleteFileA((m_path + "\\qtz\\config.ini").c_str());
        DeleteFileA((m_path + "\\qtz\\QTZMsg.ini").c_str());
        RemoveDirectoryA((m_path + "\\qtz").c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::string Config(int sendType,
                   const char* version = R"(<client name="QTZ" version="1.0.0.1"/>)") {
    return "[SYSTEM]\r\nsendtype=" + std::to_string(sendType) + "\r\nversion=" + version + "\r\n";
}

bool WaitFor(const std::function<bool()>& condition, int timeout = 30000) {
    return testwait::WaitFor(condition, timeout);
}

using Owned = std::vector<std::unique_ptr<CMessage>>;

// Pops both queues until each holds the wanted count, or the time is up.
bool Collect(CGameContext& c, Owned& normal, size_t normalCount, Owned& immediate,
             size_t immediateCount) {
    return WaitFor([&] {
        while (CMessage* m = c.PopMessage())
            normal.emplace_back(m);
        while (CMessage* m = c.PopImmediateMessage())
            immediate.emplace_back(m);
        return normal.size() >= normalCount && immediate.size() >= immediateCount;
    });
}

std::vector<int> Types(const Owned& messages) {
    std::vector<int> types;
    for (const auto& m : messages)
        types.push_back(m->type);
    return types;
}

void SendText(CGameContext& c, const std::string& text) {
    c.Send(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
}

const char kPingRequest[] =
    R"(<GameMessage game="QTZ"><Message name="PingData" type="Request"/></GameMessage>)";

// Sends a ping and waits for its echo: every frame sent before it has then
// reached the server.
void PingBarrier(CGameContext& c, Owned& immediate) {
    SendText(c, kPingRequest);
    ASSERT_TRUE(WaitFor([&] {
        while (CMessage* m = c.PopImmediateMessage())
            immediate.emplace_back(m);
        return !immediate.empty() && immediate.back()->type == kMsgPingData;
    }));
}

// The server's records of received frames; every line it printed goes to
// the test's output, so a failure shows what the server saw.
std::vector<std::string> Received(const std::vector<std::string>& lines) {
    std::vector<std::string> recv;
    for (const std::string& l : lines) {
        std::printf("  server: %s\n", l.c_str());
        if (l.compare(0, 5, "RECV ") == 0) recv.push_back(l.substr(5));
    }
    return recv;
}

void Start(CGameContext& c, const testpeers::Peer& peer) {
    c.m_host = "127.0.0.1";
    c.m_port = peer.port;
    c.m_playerId = "1001";
    c.m_validation = "tk9";
    EXPECT_EQ(c.ConnectAndValidate(), 1);
}

const std::vector<int> kRoutedNormal = {kMsgValidateSuccess, kMsgGameStart,      kMsgDeskPlayerInfo,
                                        kMsgSendCard,        kMsgSendRemainCard, kMsgChuPai,
                                        kMsgGameResult,      kMsgRestorePlayer,  kMsgJiaoFen};
const std::vector<int> kRoutedImmediate = {kMsgAutoPlay, kMsgCancelAutoPlay, kMsgGameNotice,
                                           kMsgWaittingArrange};

// What the routing scenario sends, as the records must hold it.
void CheckRoutedContents(const Owned& normal, const Owned& immediate) {
    auto* desk = static_cast<CDeskInfoMsg*>(normal[2].get());
    EXPECT_EQ(desk->playerCount, 2);
    EXPECT_EQ(desk->nickName[1], "Wu");
    EXPECT_DOUBLE_EQ(desk->money[0], 1500.5);
    auto* deal = static_cast<CSendCardMsg*>(normal[3].get());
    EXPECT_EQ(deal->number[0], 3);
    EXPECT_EQ(deal->number[16], 17);
    EXPECT_EQ(deal->suit[14], 2);
    auto* remain = static_cast<CSendRemainCardMsg*>(normal[4].get());
    EXPECT_EQ(remain->cardCount, 3);
    EXPECT_EQ(remain->number[0], 14);
    auto* play = static_cast<CCardOutResultMsg*>(normal[5].get());
    EXPECT_EQ(play->numbers, (std::vector<int>{8, 8}));
    EXPECT_EQ(play->suits, (std::vector<int>{3, 1}));
    auto* result = static_cast<CGameResultMsg*>(normal[6].get());
    EXPECT_EQ(result->bomb, 2);
    EXPECT_EQ(result->chunTianState, 1);
    EXPECT_EQ(result->hasCards[0], 1);
    EXPECT_EQ(result->hasCards[1], 0);
    auto* restore = static_cast<CReconnectMsg*>(normal[7].get());
    EXPECT_EQ(restore->memberId, "m1");
    EXPECT_EQ(restore->nowPlayer, "1002");
    EXPECT_EQ(restore->jiaoFen[1], 0);
    EXPECT_EQ(restore->lastNumbers[0], (std::vector<int>{5}));
    EXPECT_EQ(restore->myNumbers, (std::vector<int>{6, 7}));
    EXPECT_EQ(restore->bottomNumbers, (std::vector<int>{16, 15, 11}));
    EXPECT_EQ(static_cast<CCallScoreResultMsg*>(normal[8].get())->score, 3);
    EXPECT_EQ(static_cast<CAutoPlayMsg*>(immediate[0].get())->id, "1002");
    EXPECT_EQ(static_cast<CGameNotice*>(immediate[2].get())->body, "maintenance at 5");
    EXPECT_EQ(static_cast<CWaittingArrangeMsg*>(immediate[3].get())->playerCount, 12);
}

class GameContextLoopback : public ::testing::Test {
protected:
    testpeers::PeerHost m_host;
};

TEST_F(GameContextLoopback, TextFormValidationFirstAndBothQueuesInArrivalOrder) {
    testpeers::Peer peer = m_host.Start("game_server.py --script game_scenarios/routing.txt");
    ClientFolder folder(Config(0));
    {
        CGameContext c(folder.path());
        const uint32_t before = GetTickCount();
        Start(c, peer);
        // Requests sent at once follow the validation, which waited for the
        // connection.
        CGameProtocol& g = *c.GetProtocol();
        unsigned n = 0;
        std::unique_ptr<unsigned char[]> desk(g.BuildRequestDesk("r17", &n));
        c.Send(desk.get(), n);
        std::unique_ptr<unsigned char[]> ready(g.BuildReadyForPlaying("1001", &n));
        c.Send(ready.get(), n);

        Owned normal, immediate;
        ASSERT_TRUE(Collect(c, normal, kRoutedNormal.size(), immediate, kRoutedImmediate.size()));
        EXPECT_EQ(Types(normal), kRoutedNormal);
        EXPECT_EQ(Types(immediate), kRoutedImmediate);
        CheckRoutedContents(normal, immediate);
        for (const auto& m : normal)
            EXPECT_LE(m->receiveTime - before, GetTickCount() - before + 50);
        EXPECT_EQ(c.GetNetEngine()->IsAlive(), 1);
        PingBarrier(c, immediate);
        EXPECT_EQ(c.PopMessage(), nullptr);
        EXPECT_FALSE(c.IsStopped());
    }
    std::vector<std::string> recv = Received(m_host.Stop(peer));
    ASSERT_EQ(recv.size(), 4u);
    EXPECT_EQ(recv[0], "text PlayerInfoValidate 1001,tk9,1.0.0.1");
    EXPECT_EQ(recv[1], "text RequestDesk r17");
    EXPECT_EQ(recv[2], "text ReadyForPlaying 1001");
    EXPECT_EQ(recv[3], "text PingData -");
}

TEST_F(GameContextLoopback, PacketFormBothWaysAndBetStillReachesTheServer) {
    testpeers::Peer peer =
        m_host.Start("game_server.py --mode packet --script game_scenarios/routing.txt");
    ClientFolder folder(Config(1));
    {
        CGameContext c(folder.path());
        EXPECT_EQ(c.m_sendType, 1);
        Start(c, peer);
        CGameProtocol& g = *c.GetProtocol();
        unsigned n = 0;
        std::unique_ptr<unsigned char[]> bet(g.BuildBet("1001", "500", &n));
        c.Send(bet.get(), n);
        std::unique_ptr<unsigned char[]> score(g.BuildJiaoFen("1001", 2, &n));
        c.Send(score.get(), n);
        SendText(
            c, R"(<GameMessage game="QTZ"><Message name="ChuPai"><player id="1001"/>)"
               R"(<card number="9" suit="3"/><card number="9" suit="0"/></Message></GameMessage>)");
        std::unique_ptr<unsigned char[]> chat(g.BuildChat(0x00FF00, "Lin", " ", "a<b>\"c\"", &n));
        c.Send(chat.get(), n);

        Owned normal, immediate;
        ASSERT_TRUE(Collect(c, normal, kRoutedNormal.size(), immediate, kRoutedImmediate.size()));
        EXPECT_EQ(Types(normal), kRoutedNormal);
        EXPECT_EQ(Types(immediate), kRoutedImmediate);
        CheckRoutedContents(normal, immediate);
        PingBarrier(c, immediate);
    }
    std::vector<std::string> recv = Received(m_host.Stop(peer));
    ASSERT_EQ(recv.size(), 6u);
    EXPECT_EQ(recv[0], "packet PlayerInfoValidate 1001,tk9,1.0.0.1");
    // Bet has no packet form: it goes out as text instead of an empty packet.
    EXPECT_EQ(recv[1], "text Bet 1001,500");
    EXPECT_EQ(recv[2], "packet JiaoFen 1001,2");
    EXPECT_EQ(recv[3], "packet ChuPai 1001,2,9,3,9,0");
    EXPECT_EQ(recv[4], "packet Chat 0,0%2C255%2C0,Lin,desk,%20,a%3Cb%3E%22c%22");
    EXPECT_EQ(recv[5], "packet PingData -");
}

TEST_F(GameContextLoopback, OtherSendTypesSendNothing) {
    testpeers::Peer peer = m_host.Start("game_server.py");
    ClientFolder folder(Config(2));
    {
        CGameContext c(folder.path());
        EXPECT_EQ(c.m_sendType, 2);
        Start(c, peer);
        ASSERT_TRUE(WaitFor([&] { return c.GetNetEngine()->GetConnState() == 3; }));
        SendText(c, kPingRequest);
        unsigned n = 0;
        std::unique_ptr<unsigned char[]> desk(c.GetProtocol()->BuildRequestDesk("r1", &n));
        c.Send(desk.get(), n);
        // Text again, as a barrier: only what follows arrives.
        c.m_sendType = 0;
        Owned immediate;
        PingBarrier(c, immediate);
    }
    std::vector<std::string> recv = Received(m_host.Stop(peer));
    ASSERT_EQ(recv.size(), 1u);
    EXPECT_EQ(recv[0], "text PingData -");
}

TEST_F(GameContextLoopback, UnreadableFramesAreDroppedAndTheNextIsHandled) {
    testpeers::Peer peer = m_host.Start("game_server.py --script game_scenarios/garbage.txt");
    ClientFolder folder(Config(0));
    {
        CGameContext c(folder.path());
        Start(c, peer);
        Owned normal, immediate;
        ASSERT_TRUE(Collect(c, normal, 2, immediate, 0));
        EXPECT_EQ(Types(normal), (std::vector<int>{kMsgValidateSuccess, kMsgJiaoFen}));
        EXPECT_EQ(static_cast<CCallScoreResultMsg*>(normal[1].get())->score, 2);
        EXPECT_FALSE(c.IsStopped());
        EXPECT_EQ(c.GetNetEngine()->IsAlive(), 1);
    }
    m_host.Stop(peer);
}

TEST_F(GameContextLoopback, TheFirstTextSetsTheLoginTimeEvenWhenUnreadable) {
    // The server answers nothing but an unreadable text, sent when the test
    // asks for a desk (and pings).
    testpeers::Peer peer =
        m_host.Start("game_server.py --no-validate --do \"expect RequestDesk;; raw 1 3c78\"");
    ClientFolder folder(Config(0));
    {
        CGameContext c(folder.path());
        const uint32_t before = GetTickCount();
        Start(c, peer);
        EXPECT_LE(c.m_loginTime - before, 1000u); // stamped when the validation was queued
        ASSERT_TRUE(WaitFor([&] { return c.GetNetEngine()->GetConnState() == 3; }));
        EXPECT_EQ(c.GetNetEngine()->GetFirstPacket(), 1); // connected, nothing received
        c.m_loginTime = 0;
        unsigned n = 0;
        std::unique_ptr<unsigned char[]> desk(c.GetProtocol()->BuildRequestDesk("r1", &n));
        c.Send(desk.get(), n);
        ASSERT_TRUE(WaitFor([&] { return c.m_loginTime != 0; }));
        EXPECT_LE(c.m_loginTime - before, GetTickCount() - before);
        EXPECT_EQ(c.GetNetEngine()->GetFirstPacket(), 0);
        // Only the first text stamps it: the ping's echo, the second, does not.
        c.m_loginTime = 0;
        Owned immediate;
        PingBarrier(c, immediate);
        EXPECT_EQ(c.m_loginTime.load(), 0u);
        EXPECT_EQ(Types(immediate), (std::vector<int>{kMsgPingData}));
        EXPECT_EQ(c.PopMessage(), nullptr); // "<x" queued nothing
        EXPECT_FALSE(c.IsStopped());
    }
    m_host.Stop(peer);
}

std::string Text(const char* name, const char* body) {
    return std::string(R"(<GameMessage game="QTZ"><Message name=")") + name +
           R"(" type="Request">)" + body + "</Message></GameMessage>";
}

void Queue(CGameContext& c, const std::string& text) {
    c.QueueIncoming(text.data(), static_cast<int>(text.size()));
}

TEST_F(GameContextLoopback, ResetNetEngineEmptiesOnlyTheNormalQueue) {
    testpeers::Peer peer = m_host.Start("game_server.py --script game_scenarios/reset.txt");
    ClientFolder folder(Config(0));
    {
        CGameContext c(folder.path());
        Start(c, peer);
        // Once the last scripted message (immediate) is here, the normal ones
        // before it are queued: ValidateSuccess, GameStart, JiaoFen. The
        // AutoPlay waits behind GameStart, which came before it.
        Owned immediate;
        ASSERT_TRUE(WaitFor([&] {
            while (CMessage* m = c.PopImmediateMessage())
                immediate.emplace_back(m);
            return !immediate.empty();
        }));
        EXPECT_EQ(Types(immediate), (std::vector<int>{kMsgGameNotice}));
        Queue(c, Text("AutoPlay", R"(<player id="77"/>)"));
        Queue(c, Text("CancelAutoPlay", R"(<player id="78"/>)"));
        Queue(c, Text("ReadyForPlaying", R"(<player id="79"/>)"));

        c.ResetNetEngine();
        ASSERT_NE(c.GetNetEngine(), nullptr);
        EXPECT_EQ(c.GetNetEngine()->GetConnState(), 0); // a new engine, not connected yet
        EXPECT_EQ(c.GetNetEngine()->IsAlive(), 1);
        EXPECT_EQ(c.GetNetEngine()->GetFirstPacket(), 1);
        EXPECT_EQ(c.PopMessage(), nullptr);
        // With the normal queue gone, the waiting changes of auto-play come,
        // in their order.
        std::unique_ptr<CMessage> server(c.PopImmediateMessage());
        std::unique_ptr<CMessage> a(c.PopImmediateMessage());
        std::unique_ptr<CMessage> b(c.PopImmediateMessage());
        ASSERT_TRUE(server && a && b);
        EXPECT_EQ(static_cast<CAutoPlayMsg*>(server.get())->id, "1002");
        EXPECT_EQ(static_cast<CAutoPlayMsg*>(a.get())->id, "77");
        EXPECT_EQ(static_cast<CCancelAutoPlayMsg*>(b.get())->id, "78");
        EXPECT_EQ(c.PopImmediateMessage(), nullptr);
        EXPECT_FALSE(c.IsStopped());

        // The new engine connects and carries the game on.
        c.GetNetEngine()->Connect(c.m_host, static_cast<short>(c.m_port));
        unsigned n = 0;
        std::unique_ptr<unsigned char[]> validate(
            c.GetProtocol()->BuildPlayerInfoValidate("1001", "tk9", "2", &n));
        c.Send(validate.get(), n);
        Owned normal;
        immediate.clear();
        ASSERT_TRUE(Collect(c, normal, 3, immediate, 2));
        EXPECT_EQ(Types(normal),
                  (std::vector<int>{kMsgValidateSuccess, kMsgGameStart, kMsgJiaoFen}));
    }
    std::vector<std::string> lines = m_host.Stop(peer);
    // The reset closed the first connection; the new engine made a second.
    auto has = [&](const std::string& l) {
        for (const std::string& line : lines)
            if (line == l) return true;
        return false;
    };
    EXPECT_TRUE(has("CLOSED 1"));
    EXPECT_TRUE(has("CONNECTED 2"));
}

// A window on the calling thread, standing for the table's.
class NotifyWindow {
public:
    NotifyWindow()
        : m_hwnd(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                               nullptr)) {}
    ~NotifyWindow() { DestroyWindow(m_hwnd); }
    HWND hwnd() const { return m_hwnd; }
    // Takes the network-error requests posted so far.
    int TakeRequests() {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, m_hwnd, CGameContext::kNetworkErrorMessage,
                            CGameContext::kNetworkErrorMessage, PM_REMOVE))
            ++n;
        return n;
    }

private:
    HWND m_hwnd;
};

// Runs f on a thread of its own, as the connection's worker would, and
// returns how long it took.
DWORD OnAnotherThread(const std::function<void()>& f) {
    const DWORD start = GetTickCount();
    std::thread worker(f);
    worker.join();
    return GetTickCount() - start;
}

TEST(GameContextFault, AFaultStopsTheContextAndHandsTheBoxToTheWindowsThread) {
    ClientFolder folder(Config(0));
    CGameContext c(folder.path());
    NotifyWindow window;
    ASSERT_NE(window.hwnd(), nullptr);
    c.SetNotifyWindow(window.hwnd());
    Queue(c, Text("GameStart", ""));

    // No box on the connection's thread: the fault returns at once (a box
    // there would stay up for its ten-second countdown).
    EXPECT_LT(OnAnotherThread([&] { c.StopOnFault(); }), 2000u);
    EXPECT_TRUE(c.IsStopped());
    EXPECT_EQ(window.TakeRequests(), 1);

    // The message queued before stays where it is but is no longer handed
    // out; later texts are discarded.
    EXPECT_EQ(c.PopMessage(), nullptr);
    Queue(c, Text("AutoPlay", R"(<player id="1"/>)"));
    EXPECT_EQ(c.PopImmediateMessage(), nullptr);
    EXPECT_TRUE(c.IsStopped());
}

TEST(GameContextFault, ARequestBeforeTheWindowExistsIsPostedWhenItIsSet) {
    ClientFolder folder(Config(0));
    CGameContext c(folder.path());
    OnAnotherThread([&] { c.StopOnFault(); });
    NotifyWindow window;
    EXPECT_EQ(window.TakeRequests(), 0);
    c.SetNotifyWindow(window.hwnd());
    EXPECT_EQ(window.TakeRequests(), 1);
}

TEST(GameContextSetup, ReadsTheMessageTableAndTheSendTypeBeforeAnyConnection) {
    ClientFolder folder(Config(1));
    CGameContext c(folder.path());
    EXPECT_EQ(c.m_sendType, 1);
    EXPECT_EQ(c.GetNetEngine(), nullptr);
    const std::vector<MsgEntry>& table = c.MessageTable();
    ASSERT_EQ(table.size(), 53u);
    // Every received name and every request with a packet form is there,
    // each with its own id below 256.
    const char* names[] = {"ValidateSuccess",
                           "DeskPlayerInfo",
                           "RestorePlayer",
                           "GameResult",
                           "SendRemainCard",
                           "Anonymousinfo",
                           "PlayerInfoValidate",
                           "ChuPai",
                           "RequestCreateGame",
                           "PingData",
                           "Bet"};
    for (const char* name : names) {
        int found = 0;
        for (const MsgEntry& e : table)
            if (e.name == name) {
                ++found;
                EXPECT_GT(e.id, 0);
                EXPECT_LT(e.id, 256);
            }
        EXPECT_EQ(found, 1) << name;
    }
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            EXPECT_NE(table[i].id, table[j].id);
    // Loaded once: asking again changes nothing.
    EXPECT_EQ(c.LoadMessageTable(), 1);
    EXPECT_EQ(c.MessageTable().size(), 53u);
}

TEST(GameContextSetup, StartValues) {
    ClientFolder folder("[SYSTEM]\r\n");
    CGameContext c(folder.path());
    EXPECT_EQ(c.m_sendType, 0); // no key: text
    EXPECT_EQ(c.m_alternateHost, "0");
    EXPECT_EQ(c.m_chatNickName, " ");
    EXPECT_EQ(c.m_vip, 0);
    EXPECT_EQ(c.m_match, 1);
    EXPECT_EQ(c.m_currentDirectory, folder.path());
    EXPECT_EQ(c.GetProtocol(), nullptr);
    EXPECT_EQ(c.GetImageSet(), nullptr);
    EXPECT_EQ(c.PopMessage(), nullptr);
    EXPECT_EQ(c.PopImmediateMessage(), nullptr);
}

// The server played my turns while I was in auto-play and then ended it:
// the end must not reach the table before the turns sent ahead of it, or
// the table offers cards the server has already played for me. Other
// immediate messages pass, as before.
TEST(GameContextQueues, AChangeOfAutoPlayWaitsForTheNormalMessagesBeforeIt) {
    ClientFolder folder(Config(0));
    CGameContext c(folder.path());
    Queue(c, Text("BeginChuPai", R"(<player id="1001" remainTime="30"/>)"));
    Queue(c, Text("ChuPai", R"(<player id="1001"/><card number="4" suit="3"/>)"));
    Queue(c, Text("CancelAutoPlay", R"(<player id="1001"/>)"));
    Queue(c, Text("PingData", ""));
    Queue(c, Text("AutoPlay", R"(<player id="1002"/>)"));
    Queue(c, Text("BeginChuPai", R"(<player id="1002" remainTime="30"/>)"));

    // {normal messages taken first, the immediate ones then to be had}
    const struct {
        int takeNormal;
        std::vector<int> immediate;
    } steps[] = {
        {0, {kMsgPingData}},
        {1, {}},
        {1, {kMsgCancelAutoPlay, kMsgAutoPlay}},
        {1, {}},
    };
    const std::vector<int> normalOrder = {kMsgBeginChuPai, kMsgChuPai, kMsgBeginChuPai};
    size_t normalTaken = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(normalTaken);
        for (int k = 0; k < step.takeNormal; ++k) {
            std::unique_ptr<CMessage> m(c.PopMessage());
            ASSERT_TRUE(m);
            EXPECT_EQ(m->type, normalOrder[normalTaken++]);
        }
        Owned immediate;
        while (CMessage* m = c.PopImmediateMessage())
            immediate.emplace_back(m);
        EXPECT_EQ(Types(immediate), step.immediate);
    }
    EXPECT_EQ(c.PopMessage(), nullptr);

    // With no normal message waiting, a change of auto-play comes at once.
    Queue(c, Text("CancelAutoPlay", R"(<player id="1002"/>)"));
    std::unique_ptr<CMessage> cancel(c.PopImmediateMessage());
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->type, kMsgCancelAutoPlay);
}

// Engine replacement against the frame peer, which records every frame and
// tells when a connection closes.
class GameContextEngine : public ::testing::Test {
protected:
    GameContextEngine() : m_peer(m_host), m_folder(Config(0)), m_c(m_folder.path()) {
        m_c.m_host = "127.0.0.1";
        m_c.m_port = m_peer.Port();
        m_c.m_playerId = "1001";
        m_c.m_validation = "tk9";
    }
    bool Connected() {
        return WaitFor([&] { return m_c.GetNetEngine()->GetConnState() == 3; }, 5000);
    }

    testpeers::PeerHost m_host;
    enginetest::FramePeer m_peer;
    ClientFolder m_folder;
    CGameContext m_c;
};

TEST_F(GameContextEngine, ASecondConnectAndValidateClosesTheFirstConnection) {
    EXPECT_EQ(m_c.ConnectAndValidate(), 1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(m_peer.WaitFrames(1, 5000));
    CGameProtocol* protocol = m_c.GetProtocol();

    EXPECT_EQ(m_c.ConnectAndValidate(), 1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(m_peer.WaitFrames(2, 5000));
    EXPECT_NE(m_peer.WaitClosed(1, 5000), "");
    EXPECT_EQ(m_peer.Frame(1).conn, 2);
    EXPECT_EQ(m_c.GetProtocol(), protocol);
    EXPECT_EQ(m_peer.Connections(), 2);
}

TEST_F(GameContextEngine, AResetThatCannotMakeAnEngineKeepsTheCurrentOne) {
    EXPECT_EQ(m_c.ConnectAndValidate(), 1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(m_peer.WaitFrames(1, 5000));
    Queue(m_c, Text("ReadyForPlaying", R"(<player id="79"/>)"));
    CNetEngineEx* engine = m_c.GetNetEngine();
    {
        testsupport::AllocationFault fault(sizeof(CNetEngineEx), true);
        EXPECT_NO_THROW(m_c.ResetNetEngine());
        EXPECT_EQ(fault.Failures(), 1);
    }
    // Nothing changed: the same engine, still connected and sending, and the
    // normal queue as it was.
    ASSERT_EQ(m_c.GetNetEngine(), engine);
    EXPECT_EQ(engine->GetConnState(), 3);
    SendText(m_c, kPingRequest);
    ASSERT_TRUE(m_peer.WaitFrames(2, 5000));
    EXPECT_EQ(m_peer.Frame(1).conn, 1);
    std::unique_ptr<CMessage> queued(m_c.PopMessage());
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->type, kMsgReadyForPlaying);

    // Once an engine can be made the reset goes ahead.
    m_c.ResetNetEngine();
    ASSERT_NE(m_c.GetNetEngine(), nullptr);
    EXPECT_NE(m_c.GetNetEngine(), engine);
    EXPECT_EQ(m_c.GetNetEngine()->GetConnState(), 0);
    EXPECT_NE(m_peer.WaitClosed(1, 5000), "");
}

struct VersionCase {
    const char* fragment;
    const char* sent;
};

TEST_F(GameContextLoopback, TheVersionIsTheSecondAttributeOfTheConfiguredFragment) {
    const VersionCase cases[] = {
        {R"(<client name="QTZ" version="3.2"/>)", "3.2"},
        {R"(<client version="3.2"/>)", ""},          // one attribute only
        {R"(<client name="QTZ" version="3.2")", ""}, // unreadable
        {"", ""},
    };
    testpeers::Peer peer = m_host.Start("game_server.py");
    for (const VersionCase& vc : cases) {
        ClientFolder folder(Config(0, vc.fragment));
        CGameContext c(folder.path());
        Start(c, peer);
        Owned normal, immediate;
        ASSERT_TRUE(Collect(c, normal, 1, immediate, 0)) << vc.fragment;
    }
    std::vector<std::string> recv = Received(m_host.Stop(peer));
    ASSERT_EQ(recv.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(recv[i], std::string("text PlayerInfoValidate 1001,tk9,") + cases[i].sent);
}

} // namespace
