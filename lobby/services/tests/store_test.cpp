// The lobby store: the received queue under concurrent producers and a
// consumer, the game list, the request stamp and the slow room-list rule.
#include "LobbyData.h"
#include "SystemSeam.h"
#include "Loomreader.h"
#include "ParseHelpers.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

using lobbytest::Reply;
using lobbytest::ScratchFolder;

namespace {

typedef lobbytest::FreshStoreTest StoreTest;

CMessage* Key(const std::string& key) {
    CLoginAckMsg* m = new CLoginAckMsg;
    m->key = key;
    return m;
}

TEST_F(StoreTest, PopOnEmptyAndNullEntries) {
    CLobbyData* s = CLobbyData::Instance();
    EXPECT_EQ(s->PopMessage(), nullptr);
    s->PushMessage(nullptr);
    s->PushMessage(Key("after"));
    EXPECT_EQ(s->PopMessage(), nullptr); // the queued null
    std::unique_ptr<CMessage> next(s->PopMessage());
    ASSERT_TRUE(next);
    EXPECT_EQ(static_cast<CLoginAckMsg*>(next.get())->key, "after");
    EXPECT_EQ(s->PopMessage(), nullptr);
}

TEST_F(StoreTest, PushReceivedQueuesParsedMessagesAndNulls) {
    CLobbyData* s = CLobbyData::Instance();
    const std::string start = Reply("QTZ", "GameStart", "<desk RoomID=\"1\" DeskId=\"2\"/>");
    const std::string keep = Reply("QTZ", "KeepAlive", "");
    s->PushReceived(start.c_str(), static_cast<int>(start.size()));
    s->PushReceived(keep.c_str(), static_cast<int>(keep.size()));
    EXPECT_THROW(s->PushReceived("abc", 3), XMLReadError);
    std::unique_ptr<CMessage> first(s->PopMessage());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, LOBBY_MSG_GAME_START);
    ASSERT_EQ(s->m_received.size(), 1u); // the null of KeepAlive; nothing for "abc"
    EXPECT_EQ(s->PopMessage(), nullptr);
    EXPECT_TRUE(s->m_received.empty());
}

// A room connection's text goes to the room's queue, the lobby
// connection's to the received queue; each push answers the queued type.
TEST_F(StoreTest, RoomMessagesHaveTheirOwnQueue) {
    CLobbyData* s = CLobbyData::Instance();
    const std::string start = Reply("QTZ", "GameStart", "<desk RoomID=\"1\" DeskId=\"2\"/>");
    const std::string keep = Reply("QTZ", "KeepAlive", "");
    EXPECT_EQ(
        s->PushReceived(start.c_str(), static_cast<int>(start.size()), ReceivedForm::Text, true),
        LOBBY_MSG_GAME_START);
    EXPECT_EQ(s->PushReceived(keep.c_str(), static_cast<int>(keep.size())), -1);
    EXPECT_EQ(s->m_received.size(), 1u);
    EXPECT_EQ(s->PopMessage(), nullptr); // the lobby's null entry
    EXPECT_EQ(s->PopMessage(), nullptr); // and nothing of the room's
    std::unique_ptr<CMessage> room(s->PopRoomMessage());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->type, LOBBY_MSG_GAME_START);
    EXPECT_EQ(s->PopRoomMessage(), nullptr);
}

// Several threads queue messages (directly and through the parser) while one
// consumer takes them: every message arrives exactly once, and each is
// deleted once (the sanitizers would see a double delete or a leak).
TEST_F(StoreTest, ConcurrentProducersAndConsumerLoseNothing) {
    CLobbyData* s = CLobbyData::Instance();
    const int kProducers = 4, kEach = 1500;
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                const std::string key = std::to_string(p) + ":" + std::to_string(i);
                if (i % 2 == 0) {
                    s->PushMessage(Key(key));
                } else {
                    const std::string text =
                        Reply("LoginKey", "LoginKey", "<player id=\"x\" ticket=\"" + key + "\"/>");
                    s->PushReceived(text.c_str(), static_cast<int>(text.size()));
                }
            }
        });
    }
    std::set<std::string> seen;
    int duplicates = 0;
    std::thread consumer([&] {
        go = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (seen.size() + duplicates < static_cast<size_t>(kProducers * kEach) &&
               std::chrono::steady_clock::now() < deadline) {
            std::unique_ptr<CMessage> m(s->PopMessage());
            if (!m) {
                std::this_thread::yield();
                continue;
            }
            ASSERT_EQ(m->type, LOBBY_MSG_LOGIN_KEY);
            if (!seen.insert(static_cast<CLoginAckMsg*>(m.get())->key).second) ++duplicates;
        }
    });
    for (std::thread& t : producers)
        t.join();
    consumer.join();
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(seen.size(), static_cast<size_t>(kProducers * kEach));
    EXPECT_EQ(s->PopMessage(), nullptr);
}

// Messages still queued when the store goes are deleted with it (a leak
// would show under the sanitizers).
TEST_F(StoreTest, DestroyFreesQueuedMessages) {
    CLobbyData::Instance()->PushMessage(Key("left over"));
    CLobbyData::Instance()->PushMessage(nullptr);
    CLobbyData::Destroy();
    EXPECT_TRUE(CLobbyData::Instance()->m_received.empty());
}

const char kGameList[] = "<game id=\"1\" name=\"QTZ\" chinesename=\"C\" version=\"1\"/>"
                         "<room id=\"12\" chinesename=\"R12\" ip=\"h\" port=\"7000\"/>"
                         "<room id=\"x\" chinesename=\"Rx\"/>"
                         "<game id=\"2\" name=\"VNO\" chinesename=\"D\" version=\"2\"/>"
                         "<game id=\"3\" name=\"Z\" chinesename=\"E\" version=\"3\"/>"
                         "<room id=\"0\" chinesename=\"R0\"/>"
                         "<room id=\" 30abc\" chinesename=\"R30\"/>";

void ParseGameList(const std::string& body) {
    std::unique_ptr<CMessage> m = lobbytest::ParseText(Reply("Lobby", "GameList", body));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, LOBBY_MSG_GAME_INFO);
}

TEST_F(StoreTest, GameListFillsTheStore) {
    ParseGameList(kGameList);
    CLobbyData* s = CLobbyData::Instance();
    ASSERT_EQ(s->m_gameList.size(), 3u);
    EXPECT_EQ(s->m_gameList[0]->name, "QTZ");
    ASSERT_EQ(s->m_gameList[0]->rooms.size(), 2u);
    EXPECT_TRUE(s->m_gameList[1]->rooms.empty()); // a game without rooms stays listed
    EXPECT_EQ(s->m_gameList[2]->rooms.size(), 2u);
    RoomEntry* r12 = s->FindRoomById(12);
    ASSERT_NE(r12, nullptr);
    EXPECT_EQ(r12->chinesename, "R12");
    EXPECT_EQ(r12->alternateHost, "0");
    EXPECT_EQ(r12->game, s->m_gameList[0]);
    // Id 0 finds the first room whose id is 0 or not a number at all.
    ASSERT_NE(s->FindRoomById(0), nullptr);
    EXPECT_EQ(s->FindRoomById(0)->chinesename, "Rx");
    ASSERT_NE(s->FindRoomById(30), nullptr);
    EXPECT_EQ(s->FindRoomById(30)->chinesename, "R30");
    EXPECT_EQ(s->FindRoomById(99), nullptr);

    // The next list replaces the whole list.
    ParseGameList("<game id=\"9\" name=\"N\"/><room id=\"5\"/>");
    ASSERT_EQ(s->m_gameList.size(), 1u);
    EXPECT_EQ(s->FindRoomById(12), nullptr);
    ASSERT_NE(s->FindRoomById(5), nullptr);

    // A body that does not start with a game leaves the list empty.
    ParseGameList("<room id=\"5\"/><game id=\"1\"/>");
    EXPECT_TRUE(s->m_gameList.empty());
    EXPECT_EQ(s->FindRoomById(5), nullptr);
}

TEST_F(StoreTest, ClearGameLists) {
    CLobbyData* s = CLobbyData::Instance();
    s->ClearGameLists(); // empty: nothing happens
    EXPECT_TRUE(s->m_gameList.empty());
    ParseGameList(kGameList);
    s->ClearGameLists();
    EXPECT_TRUE(s->m_gameList.empty());
    EXPECT_EQ(s->FindRoomById(12), nullptr);
    EXPECT_EQ(s->FindRoomById(0), nullptr);
}

TEST_F(StoreTest, RequestStamp) {
    CLobbyData* s = CLobbyData::Instance();
    EXPECT_EQ(s->GetRequestTime(), 0u);
    const uint32_t before = systemseam::TickCount();
    s->SetRequestTime();
    const uint32_t stamp = s->GetRequestTime();
    EXPECT_LE(stamp - before, 5000u);
    s->ClearRequestTime();
    EXPECT_EQ(s->GetRequestTime(), 0u);
}

class SlowRoomListTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_dir.Write("config.ini", "[SYSTEM]\r\ntime4=0\r\ntime5=0\r\n");
        CLobbyData* s = CLobbyData::Instance();
        s->m_configFile = m_dir.Path() + "config.ini";
        s->m_timeText[3] = "0";
        s->m_timeValue[3] = 0;
    }
    std::string Time4InFile() {
        return systemseam::ReadIniValue(m_dir.Path() + "config.ini", "SYSTEM", "time4");
    }
    // Waits until the timer has moved past the stamp by more than ms.
    static void WaitPast(uint32_t stamp, uint32_t ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (systemseam::TickCount() - stamp <= ms && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ScratchFolder m_dir;
};

TEST_F(SlowRoomListTest, ASlowListTurnsTime4On) {
    CLobbyData* s = CLobbyData::Instance();
    s->m_timeValue[4] = 20;
    s->SetRequestTime();
    WaitPast(s->GetRequestTime(), 20);
    ParseGameList("<game id=\"1\"/>");
    EXPECT_EQ(s->m_timeText[3], "1");
    EXPECT_EQ(s->m_timeValue[3], 0); // the number the login tests is left alone
    EXPECT_EQ(Time4InFile(), "1");
    EXPECT_EQ(s->GetRequestTime(), 0u);
}

TEST_F(SlowRoomListTest, AQuickListOrNoStampChangesNothing) {
    CLobbyData* s = CLobbyData::Instance();
    s->m_timeValue[4] = 600000;
    s->SetRequestTime();
    ParseGameList("<game id=\"1\"/>");
    EXPECT_EQ(s->m_timeText[3], "0");
    EXPECT_EQ(Time4InFile(), "0");
    EXPECT_EQ(s->GetRequestTime(), 0u);

    s->m_timeValue[4] = 0;
    WaitPast(systemseam::TickCount(), 2);
    ParseGameList("<game id=\"1\"/>"); // no stamp set
    EXPECT_EQ(s->m_timeText[3], "0");
    EXPECT_EQ(Time4InFile(), "0");
}

// The room connection speaks for its room alone. A text of any other kind
// that comes on it is dropped before it is parsed: nothing is queued on
// either queue, and the game list, the money, the request stamp and "time4"
// (written for a list that comes back slowly) stay as they were. Each kind
// is reported once. The room's own kinds are queued on the room's queue.
TEST_F(SlowRoomListTest, TheRoomConnectionCarriesOnlyItsRoomsMessages) {
    CLobbyData* s = CLobbyData::Instance();
    ParseGameList(kGameList);
    s->m_money = "100";
    s->m_timeValue[4] = 0;
    s->SetRequestTime();
    WaitPast(s->GetRequestTime(), 2);
    const uint32_t stamp = s->GetRequestTime();
    const std::string dropped[] = {
        Reply("Lobby", "GameList", "<game id=\"7\" name=\"QTZ\"/><room id=\"70\"/>"),
        Reply("Lobby", "playerinfo", "<player name=\"alice\" money=\"999\"/>"),
        Reply("LoginKey", "LoginFailed", "<failed reason=\"x\"/>"),
        Reply("QTZ", "KickPlayer", "<kick reason=\"x\" close=\"True\" recontect=\"False\"/>"),
        Reply("QTZ", "KickPlayer", "<kick reason=\"x\" close=\"False\" recontect=\"True\"/>"),
        Reply("lobby", "ReadyToEnterRoom", "<player id=\"alice\" ticket=\"T\" roomid=\"12\"/>"),
        Reply("QTZ", "DeskList", "<Room AutoArrange=\"false\"/>"),
        Reply("Lobby", "Notice", "<Notice body=\"eA==\" style=\"1\"/>"),
        Reply("QTZ", "KeepAlive", ""),
    };
    std::set<std::string> logged;
    for (const std::string& text : dropped) {
        std::string first;
        EXPECT_EQ(s->PushReceived(text.c_str(), static_cast<int>(text.size()), ReceivedForm::Text,
                                  true, &first),
                  -1)
            << text;
        if (!first.empty()) EXPECT_TRUE(logged.insert(first).second) << first;
    }
    EXPECT_EQ(logged.size(), 8u) << "one line for each kind, KickPlayer once";
    EXPECT_TRUE(s->m_roomReceived.empty());
    EXPECT_TRUE(s->m_received.empty());
    EXPECT_EQ(s->m_money, "100");
    ASSERT_EQ(s->m_gameList.size(), 3u);
    EXPECT_NE(s->FindRoomById(12), nullptr);
    EXPECT_EQ(s->FindRoomById(70), nullptr);
    EXPECT_EQ(s->GetRequestTime(), stamp);
    EXPECT_EQ(s->m_timeText[3], "0");
    EXPECT_EQ(Time4InFile(), "0");

    // The same GameList on the lobby connection is taken.
    EXPECT_EQ(s->PushReceived(dropped[0].c_str(), static_cast<int>(dropped[0].size())),
              LOBBY_MSG_GAME_INFO);
    EXPECT_NE(s->FindRoomById(70), nullptr);
    std::unique_ptr<CMessage>(s->PopMessage());

    const std::pair<std::string, int> carried[] = {
        {Reply("QTZ", "EnterDeskAK", "<result Success=\"True\"/>"), LOBBY_MSG_ENTER_DESK_AK},
        {Reply("QTZ", "GameOver", "<desk RoomID=\"1\" DeskId=\"2\"/>"), LOBBY_MSG_GAME_OVER},
        {Reply("lobby", "Chat", "<desk sysmsg=\"0\"/>"), LOBBY_MSG_CHAT},
        {Reply("QTZ", "PlayerLeave", "<player playerID=\"b\"/>"), LOBBY_MSG_ROOM_PLAYER_LEAVE},
        {Reply("QTZ", "ValidateFailed", "<kick reason=\"x\"/>"), LOBBY_MSG_VALIDATE_FAIL},
    };
    for (const auto& c : carried) {
        std::string first;
        EXPECT_EQ(s->PushReceived(c.first.c_str(), static_cast<int>(c.first.size()),
                                  ReceivedForm::Text, true, &first),
                  c.second);
        EXPECT_TRUE(first.empty());
    }
    EXPECT_EQ(s->m_roomReceived.size(), 5u);
}

TEST_F(StoreTest, StartDirectoryIsTheCurrentDirectoryAtCreation) {
    EXPECT_EQ(CLobbyData::Instance()->GetCurrentDir(), systemseam::CurrentDirectory());
    EXPECT_FALSE(CLobbyData::Instance()->GetCurrentDir().empty());
}

TEST_F(StoreTest, InstanceIsOneStoreAcrossThreads) {
    CLobbyData::Destroy();
    std::vector<std::thread> threads;
    std::vector<CLobbyData*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = CLobbyData::Instance(); });
    for (std::thread& t : threads)
        t.join();
    for (CLobbyData* s : seen)
        EXPECT_EQ(s, seen[0]);
}

} // namespace
