// The lobby connection against the scripted lobby server on loopback, in
// text mode and in packet mode: requests as the server reads them, every
// reply queued as a message object, the send routing of texts without a
// packet form, and replacing the engine.
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "NetEngineEx.h"
#include "PeerHost.h"
#include "RoomDeskList.h"
#include "TestFiles.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

bool BookLoads() {
    return true;
}
bool BookMissing() {
    return false;
}

template <class Condition> bool WaitFor(Condition done, int seconds) {
    return testwait::WaitFor(done, seconds * 1000);
}

size_t Queued() {
    CLobbyData* s = CLobbyData::Instance();
    CAutoLock<LobbyStoreLock> guard(&s->m_lock);
    return s->m_received.size();
}

class LobbyConnectionTest : public lobbytest::FreshStoreTest {
protected:
    void SetUp() override {
        lobbytest::FreshStoreWithTable();
        m_store = CLobbyData::Instance();
        m_store->m_addressBookLoader = BookLoads;
    }

    // Engine and protocol, connected to a new scripted server.
    void ConnectToPeer(int packetSwitch) {
        m_store->m_packetSwitch = packetSwitch;
        ASSERT_EQ(m_store->InitEngines(1), 1);
        ASSERT_NE(m_store->NetEngine(), nullptr);
        m_peer = m_host.Start("lobby_peer.py");
        EXPECT_EQ(m_store->Connect("127.0.0.1", m_peer.port), 1);
        ASSERT_TRUE(WaitFor([&] { return m_store->NetEngine()->GetConnState() == 3; }, 30));
    }

    // Sends a builder's text on the lobby engine and frees it. The length is
    // taken by reference: the builder in the same call sets it.
    void Send(unsigned char* text, const unsigned& length) {
        ASSERT_NE(text, nullptr);
        m_store->NetEngine()->SendText(text, length);
        delete[] text;
    }
    void Send(const std::string& text) {
        m_store->NetEngine()->SendText(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<unsigned>(text.size()));
    }

    std::vector<std::string> StopPeer() {
        std::vector<std::string> lines = m_host.Stop(m_peer);
        // Drop the connection bookkeeping; keep what the server read.
        std::vector<std::string> frames;
        for (const std::string& l : lines)
            if (l != "CONNECTED" && l != "CLOSED") frames.push_back(l);
        return frames;
    }

    CLobbyData* m_store = nullptr;
    testpeers::PeerHost m_host;
    testpeers::Peer m_peer;
};

// Takes the next queued entry; the test fails when it is not of type.
template <class T> std::unique_ptr<T> Next(int type) {
    std::unique_ptr<CMessage> m(CLobbyData::Instance()->PopMessage());
    if (!m || m->type != type) {
        ADD_FAILURE() << "expected type " << type << ", got "
                      << (m ? std::to_string(m->type) : std::string("null"));
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(m.release()));
}

void ExpectNull() {
    std::unique_ptr<CMessage> m(CLobbyData::Instance()->PopMessage());
    EXPECT_EQ(m, nullptr) << "type " << m->type;
}

class RoundTripTest : public LobbyConnectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTripTest, RequestsAndEveryReply) {
    const int packets = GetParam();
    // A request with a packet row but without a message id.
    std::vector<MsgEntry>& table = m_store->m_msgTable;
    for (auto it = table.begin(); it != table.end();)
        it = it->name == "RequestDeskList" ? table.erase(it) : it + 1;
    ConnectToPeer(packets);
    CLobbyProtocol* p = m_store->Protocol();
    ASSERT_NE(p, nullptr);
    unsigned n = 0;
    Send(p->BuildLogin("u1", "1.0.0.1", "Tovarin", &n), n);
    Send(p->BuildPlayerValidate("u1", "T1", &n), n);
    Send(p->BuildRequestEnterRoom("u1", "1203", &n), n);
    Send(p->BuildRequestEnterDesk("3", "12", "0", &n), n);
    Send(p->BuildChat("255,0,0", "p\"l<>", "1", "all", "hi \"there\" <b>", &n), n);
    Send("<GameMessage game=\"QTZ\"><Message name=\"PingData\" type=\"Request\"/></GameMessage>");
    // No packet form: no row, more than a packet holds, not XML.
    Send("<GameMessage game=\"QTZ\"><Message name=\"PlayerInfoValidate\" type=\"Request\">"
         "<player id=\"u1\"/></Message></GameMessage>");
    Send(p->BuildChat("0,0,0", "p", "1", "all", std::string(1100, 'x'), &n), n);
    Send("MAC=00-11-22-33-44-55");
    Send("<GameMessage game=\"QTZ\"><Message name=\"RequestDeskList\" type=\"Request\">"
         "<desk roomid=\"3\" a=\"1\" b=\"2\"/></Message></GameMessage>");
    Send(p->BuildRequestRoomList("u1", &n), n);

    // 28 replies: 25 messages and the nulls of ValidateSuccess, KeepAlive
    // and PingData; the three bad packets of the packet form are dropped.
    ASSERT_TRUE(WaitFor([] { return Queued() >= 28; }, 60)) << Queued() << " queued";

    auto key = Next<CLoginAckMsg>(0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, "K-1");
    auto ok = Next<CLoginSuccessMsg>(1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->money, "1500");
    EXPECT_EQ(ok->vip, 1);
    EXPECT_EQ(ok->locked, 0);
    EXPECT_EQ(ok->memberId, "m77");
    EXPECT_EQ(ok->sex, 2);
    EXPECT_EQ(ok->gouWuJuan, "4");
    EXPECT_EQ(ok->extra, "");
    EXPECT_TRUE(Next<CLoginFailedMsg>(2));
    EXPECT_TRUE(Next<CNeedUpdateMsg>(3));
    ExpectNull(); // ValidateSuccess
    auto vf = Next<CValidateFailMsg>(10);
    ASSERT_TRUE(vf);
    EXPECT_EQ(vf->reason, "no seat");
    auto kick = Next<CPlayerKickMsg>(7);
    ASSERT_TRUE(kick);
    EXPECT_EQ(kick->recontect, "0");
    ExpectNull(); // KeepAlive
    ExpectNull(); // PingData
    auto ready = Next<CStartGameMsg>(4);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->ticket, "T-9");
    EXPECT_EQ(ready->roomid, "1203");
    auto refused = Next<CRejectStartGame>(5);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "\xB7\xBF\xBC\xE4\xD2\xD1\xC2\xFA");
    auto ak = Next<CEnterDeskAKMsg>(12);
    ASSERT_TRUE(ak);
    EXPECT_EQ(ak->Success, 0);
    auto change = Next<CPlayerChangeMsg>(9);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->niChen, "Two");
    EXPECT_EQ(change->OnDesk, 1);
    auto state = Next<CPlayerStateMsg>(13);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->ready, 0);
    auto leave = Next<CRoomPlayerLeave>(19);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->playerID, "p3");
    auto start = Next<CGameStartMsg>(14);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->DeskId, "12");
    auto over = Next<CGameOverMsg>(15);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->DeskId, "13");
    auto chat = Next<CLobbyChatMsg>(16);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->sysmsg, 1);
    EXPECT_EQ(chat->colour, 10u + 20u * 256 + 30u * 65536);
    EXPECT_EQ(chat->chatcontent, "say \"<hi>\" & bye");
    auto notice = Next<CNoticeMsg>(11);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->body, "Hello, world");
    EXPECT_EQ(notice->style, 6);
    auto refresh = Next<CRoomPlayerRef>(18);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->player.Money, "500");
    auto players = Next<CRoomPlayerList>(17);
    ASSERT_TRUE(players);
    ASSERT_EQ(players->players.size(), 2u);
    EXPECT_EQ(players->players[1]->NiChen, "B");
    auto addGame = Next<CAddGameList>(20);
    ASSERT_TRUE(addGame);
    ASSERT_EQ(addGame->games.size(), 1u);
    EXPECT_EQ(addGame->games[0]->chinesename, "Cards");
    auto removeGame = Next<CRemoveGameList>(21);
    ASSERT_TRUE(removeGame);
    EXPECT_EQ(removeGame->gameIds, (std::vector<std::string>{"7", "8"}));
    auto addRoom = Next<CAddRoomList>(22);
    ASSERT_TRUE(addRoom);
    ASSERT_EQ(addRoom->rooms.size(), 1u);
    EXPECT_EQ(addRoom->rooms[0]->host, "1.2.3.4");
    EXPECT_EQ(addRoom->rooms[0]->alternateHost, "0");
    auto removeRoom = Next<CRemoveRoomList>(23);
    ASSERT_TRUE(removeRoom);
    EXPECT_EQ(removeRoom->roomIds, (std::vector<std::string>{"55"}));
    auto counts = Next<CPlayerCountList>(24);
    ASSERT_TRUE(counts);
    ASSERT_EQ(counts->counts.size(), 2u);
    EXPECT_EQ(counts->counts[0]->roomId, 12);
    EXPECT_EQ(counts->counts[0]->playerCount, 3);
    EXPECT_TRUE(Next<CGameInfoMsg>(6));
    {
        // The game list (beyond the XML writer's size in packet form) is in the store.
        CAutoLock<LobbyStoreLock> guard(&m_store->m_lock);
        ASSERT_EQ(m_store->m_gameList.size(), 40u);
        EXPECT_EQ(m_store->m_gameList[39]->rooms.size(), 3u);
        RoomEntry* room = m_store->FindRoomById(391);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->host, "10.0.0.1");
        EXPECT_EQ(room->alternateHost, "10.0.1.1");
        EXPECT_EQ(room->alternatePort, "7001");
        EXPECT_EQ(room->vip, 0);
    }
    auto desks = Next<CDeskInfoMsg>(8);
    ASSERT_TRUE(desks);
    std::unique_ptr<CRoomDeskList> deskList(desks->TakeDesks());
    ASSERT_TRUE(deskList);
    ASSERT_EQ(deskList->m_desks.size(), 2u);
    EXPECT_TRUE(deskList->m_desks[0]->m_players.empty());
    ASSERT_EQ(deskList->m_desks[1]->m_players.size(), 2u);
    EXPECT_EQ(deskList->m_desks[1]->m_players[1]->m_seatNo, "2");
    EXPECT_EQ(deskList->m_desks[1]->m_players[1]->m_ready, 0);

    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(m_store->NetEngine()->m_alive.load(), 1);

    std::vector<std::string> lines = StopPeer();
    const std::string form = packets ? "PACKET " : "TEXT ";
    std::vector<std::string> expected = {
        form + "Login [\"u1\", \"1.0.0.1\"" + (packets ? "]" : ", \"Tovarin\"]"),
        form + "PlayerValidate [\"u1\", \"T1\"]",
        form + "RequestEnterRoom [\"u1\", \"1203\"]",
        form + "RequestEnterDesk [\"3\", \"12\", \"0\"]",
        form + "Chat [\"0\", \"255,0,0\", \"p\\\"l<>\", \"1\", \"all\", \"hi \\\"there\\\" <b>\"]",
        form + "PingData []",
    };
    if (packets) {
        // Without a packet form: an empty packet each; the line that is
        // not XML is not sent at all.
        expected.insert(expected.end(), 3, "PACKET! ");
    } else {
        expected.insert(expected.end(), {"TEXT PlayerInfoValidate [\"u1\"]",
                                         "TEXT Chat [\"0\", \"0,0,0\", \"p\", \"1\", \"all\", \"" +
                                             std::string(1100, 'x') + "\"]",
                                         "TEXT! 4d41433d30302d31312d32322d33332d34342d3535",
                                         "TEXT RequestDeskList [\"3\", \"1\", \"2\"]"});
    }
    expected.push_back(form + "RequestRoomList [\"u1\"]");
    expected.push_back("SENT 28");
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, RoundTripTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Packets" : "Texts";
                         });

// The answer watch on a real connection. A chat line owes nothing. A room
// entry owes its
// answer while the server sends frames that answer something else (a player
// count, a pushed game list): each restarts the clock, none settles it.
// Every reply the protocol gives to the entry settles it, the refusals
// included, and so does an answer packet that cannot be read (the server
// will not send it again).
class AnswerWatchTest : public LobbyConnectionTest, public ::testing::WithParamInterface<int> {
protected:
    void SendRequest(unsigned char* text, const unsigned& length) {
        ASSERT_NE(text, nullptr);
        m_store->SendRequestOnLobby(text, length, ::GetTickCount());
        delete[] text;
    }
    void Drain() {
        while (Queued())
            delete m_store->PopMessage();
    }
};

TEST_P(AnswerWatchTest, OnlyARequestsOwnRepliesSettleIt) {
    ConnectToPeer(GetParam());
    CNetEngineEx* engine = m_store->NetEngine();
    CAnswerWatch& watch = engine->m_answerWatch;
    CLobbyProtocol* p = m_store->Protocol();
    unsigned n = 0;
    SendRequest(p->BuildChat("0,0,0", "p", "1", "all", "hello", &n), n);
    EXPECT_FALSE(watch.Armed()) << "a chat line owes nothing";

    // The entry's answers, each after the frames that answer nothing.
    std::vector<std::string> answers = {"money", "kick"};
    if (GetParam()) answers.push_back("broken");
    for (const std::string& answer : answers) {
        SendRequest(p->BuildRequestEnterRoom("u1", "push", &n), n);
        EXPECT_EQ(watch.Owed(), unsigned(CAnswerWatch::kRoomEntry));
        ASSERT_TRUE(WaitFor([&] { return Queued() == 2; }, 30)) << answer;
        EXPECT_EQ(watch.Owed(), unsigned(CAnswerWatch::kRoomEntry))
            << "a player count or a pushed list settled the entry";
        Drain();
        // Asked again before the answer: still one answer owed.
        SendRequest(p->BuildRequestEnterRoom("u1", answer, &n), n);
        EXPECT_TRUE(WaitFor([&] { return !watch.Armed(); }, 30)) << answer;
        Drain();
    }
    EXPECT_EQ(engine->m_alive.load(), 1);
    const std::vector<std::string> lines = StopPeer();
    for (const std::string& answer : answers)
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "SENT enter " + answer)) << answer;
}

// While the lobby connection is held (lost, its new login not yet done)
// requests wait: none goes out and none arms the watch, each distinct one is
// handed back once, in order, and of the room entries only the latest, last;
// a dropped room entry is not handed back. A reset of the lobby connection
// leaves the room connection's queue alone.
TEST_F(LobbyConnectionTest, HeldRequestsWaitAndRoomMessagesOutliveAReset) {
    ConnectToPeer(0);
    m_store->HoldLobbyRequests();
    unsigned n = 0, m = 0, k = 0;
    std::unique_ptr<unsigned char[]> list(m_store->Protocol()->BuildRequestRoomList("u1", &n));
    std::unique_ptr<unsigned char[]> enter(
        m_store->Protocol()->BuildRequestEnterRoom("u1", "101", &m));
    std::unique_ptr<unsigned char[]> other(
        m_store->Protocol()->BuildRequestEnterRoom("u1", "102", &k));
    ASSERT_TRUE(list && enter && other);
    m_store->SendRequestOnLobby(enter.get(), m, 1000);
    m_store->SendRequestOnLobby(list.get(), n, 1000);
    m_store->SendRequestOnLobby(other.get(), k, 1000);
    m_store->RepeatRequestOnLobby(list.get(), n);
    EXPECT_FALSE(m_store->NetEngine()->m_answerWatch.Armed());
    const std::string chat = "<GameMessage game=\"QTZ\"><Message name=\"GameStart\" "
                             "type=\"Request\"><desk RoomID=\"1\" DeskId=\"2\"/></Message>"
                             "</GameMessage>";
    m_store->PushReceived(chat.c_str(), static_cast<int>(chat.size()), ReceivedForm::Text, true);
    m_store->ResetNetEngine();
    std::unique_ptr<CMessage> kept(m_store->PopRoomMessage());
    ASSERT_TRUE(kept) << "the reset emptied the room's queue";
    EXPECT_EQ(kept->type, LOBBY_MSG_GAME_START);
    const std::vector<std::string> held = m_store->TakeHeldRequests();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], std::string(reinterpret_cast<char*>(list.get()), n));
    EXPECT_EQ(held[1], std::string(reinterpret_cast<char*>(other.get()), k));
    EXPECT_TRUE(m_store->TakeHeldRequests().empty());
    // Held again, then dropped: only the room list comes back.
    m_store->HoldLobbyRequests();
    m_store->SendRequestOnLobby(enter.get(), m, 1000);
    m_store->SendRequestOnLobby(list.get(), n, 1000);
    m_store->DropHeldRoomEntry();
    const std::vector<std::string> left = m_store->TakeHeldRequests();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], std::string(reinterpret_cast<char*>(list.get()), n));
    for (const std::string& line : StopPeer())
        EXPECT_EQ(line.find("Request"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Forms, AnswerWatchTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Packets" : "Texts";
                         });

TEST_F(LobbyConnectionTest, UnreadableTextClearsAliveAndQueuesNothing) {
    ConnectToPeer(0);
    unsigned n = 0;
    Send(m_store->Protocol()->BuildChat("0,0,0", "p", "1", "all", "garbage", &n), n);
    ASSERT_TRUE(WaitFor([] { return Queued() >= 1; }, 30));
    auto start = Next<CGameStartMsg>(14); // "abc" before it gave nothing
    ASSERT_TRUE(start);
    EXPECT_EQ(start->RoomID, "3");
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(m_store->NetEngine()->m_alive.load(), 0);
    StopPeer();
}

// Replacing the engine while replies are being received: the reset waits for
// the callback in progress and leaves a new, unconnected engine and an empty
// queue behind.
TEST_F(LobbyConnectionTest, ResetDuringReception) {
    ConnectToPeer(1);
    CNetEngineEx* old = m_store->NetEngine();
    unsigned n = 0;
    Send(m_store->Protocol()->BuildRequestRoomList("u1", &n), n);
    ASSERT_TRUE(WaitFor([] { return Queued() >= 1; }, 30));
    auto reset = std::async(std::launch::async, [&] { m_store->ResetNetEngine(); });
    ASSERT_EQ(reset.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "ResetNetEngine did not return";
    CNetEngineEx* fresh = m_store->NetEngine();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->GetConnState(), 0);
    EXPECT_EQ(fresh->m_alive.load(), 1);
    EXPECT_EQ(Queued(), 0u);
    StopPeer();
    EXPECT_EQ(Queued(), 0u);
}

// One thread sends on the lobby engine while another replaces it again and
// again: no send may reach an engine the reset has already deleted.
TEST_F(LobbyConnectionTest, SendsRacingResetsNeverUseADeletedEngine) {
    m_store->m_packetSwitch = 1; // each send translates first: a longer send
    ASSERT_EQ(m_store->InitEngines(1), 1);
    unsigned n = 0;
    std::unique_ptr<unsigned char[]> text(m_store->Protocol()->BuildRequestRoomList("u1", &n));
    ASSERT_NE(text, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> sends{0};
    std::thread sender([&] {
        while (!stop) {
            m_store->SendOnLobby(text.get(), n);
            ++sends;
        }
    });
    ASSERT_TRUE(WaitFor([&] { return sends > 0; }, 30));
    // After each reset, blocks of an engine's size filled with a pattern take
    // the freed memory: a send still working on the old engine would meet
    // garbage instead of a quietly freed object.
    std::vector<std::unique_ptr<unsigned char[]>> litter;
    for (int i = 0; i < 400; ++i) {
        m_store->ResetNetEngine();
        for (int j = 0; j < 4; ++j) {
            litter.emplace_back(new unsigned char[sizeof(CNetEngineEx)]);
            std::memset(litter.back().get(), 0xA5, sizeof(CNetEngineEx));
        }
    }
    const int during = sends;
    stop = true;
    sender.join();
    EXPECT_GT(during, 400) << "the sends hardly overlapped the resets";
    EXPECT_NE(m_store->NetEngine(), nullptr);
}

// A lobby connection whose text arrives as the lobby ends: its callback
// goes on only once the connection is being closed.
class LateReceiver : public CNetEngineEx {
public:
    void OnReceive(char* text, int length) override {
        m_entered = true;
        testwait::WaitFor([this] { return GetConnState() == kStateClosed; }, 10000);
        CNetEngineEx::OnReceive(text, length);
    }
    std::atomic<bool> m_entered{false};
};

// The store's end waits for a callback already running on its connection,
// which finishes with that store: no second store comes of it.
TEST_F(LobbyConnectionTest, ACallbackRunningAtTheEndMakesNoSecondStore) {
    LateReceiver* engine = new LateReceiver;
    {
        CAutoLock<LobbyStoreLock> guard(&m_store->m_lock);
        m_store->m_netEngine = engine;
    }
    m_peer = m_host.Start("echo_peer.py"); // the text comes back as a received one
    EXPECT_EQ(m_store->Connect("127.0.0.1", m_peer.port), 1);
    ASSERT_TRUE(WaitFor([&] { return engine->GetConnState() == 3; }, 30));
    Send("<GameMessage game=\"LoginKey\"><Message name=\"LoginKey\" type=\"Request\">"
         "<player id=\"u1\" ticket=\"K-1\"/></Message></GameMessage>");
    ASSERT_TRUE(WaitFor([&] { return engine->m_entered.load(); }, 30));
    CLobbyData::Destroy();
    m_store = CLobbyData::Instance();
    std::unique_ptr<CMessage> left(m_store->PopMessage());
    EXPECT_EQ(left, nullptr) << "the callback made a second store and queued its message there";
    EXPECT_EQ(m_store->NetEngine(), nullptr);
    StopPeer();
}

TEST_F(LobbyConnectionTest, ResetWithoutEngineDoesNothing) {
    m_store->PushMessage(new CNeedUpdateMsg);
    m_store->ResetNetEngine();
    EXPECT_EQ(m_store->NetEngine(), nullptr);
    EXPECT_EQ(Queued(), 1u); // nothing was reset
    EXPECT_EQ(m_store->Connect("127.0.0.1", 1), 1);
}

TEST_F(LobbyConnectionTest, ResetEmptiesTheQueueAndReplacesTheEngine) {
    ASSERT_EQ(m_store->CreateNetEngine(), 1);
    CNetEngineEx* first = m_store->NetEngine();
    EXPECT_EQ(m_store->CreateNetEngine(), 1); // one exists: kept
    EXPECT_EQ(m_store->NetEngine(), first);
    m_store->PushMessage(new CNeedUpdateMsg);
    m_store->PushMessage(nullptr);
    m_store->ResetNetEngine();
    EXPECT_NE(m_store->NetEngine(), nullptr);
    EXPECT_NE(m_store->NetEngine(), first);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(LobbyConnectionTest, InitEnginesConvertsTheTimesOrLeavesNothing) {
    const char* texts[5] = {"80", "3000", "10000", "1", " 5000x"};
    for (int i = 0; i < 5; ++i)
        m_store->m_timeText[i] = texts[i];
    ASSERT_EQ(m_store->InitEngines(0), 1);
    EXPECT_EQ(m_store->NetEngine(), nullptr); // 0: no engine made
    EXPECT_NE(m_store->Protocol(), nullptr);
    const int values[5] = {80, 3000, 10000, 1, 5000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_store->m_timeValue[i], values[i]);

    m_store->m_addressBookLoader = BookMissing;
    ASSERT_EQ(m_store->CreateNetEngine(), 1);
    EXPECT_EQ(m_store->InitEngines(0), 0);
    EXPECT_EQ(m_store->NetEngine(), nullptr);
    EXPECT_EQ(m_store->Protocol(), nullptr);

    m_store->m_addressBookLoader = nullptr;
    EXPECT_EQ(m_store->InitEngines(1), 0);
    EXPECT_EQ(m_store->NetEngine(), nullptr);
    EXPECT_EQ(m_store->Protocol(), nullptr);
}

} // namespace
