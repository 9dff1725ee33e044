/*
 * Exercises the in-memory desk list on its own, without network or store. AddDesk and AddPlayer
 * return pointers to the entries they append, and the tests compare those pointers with what the
 * vectors and the find calls give back, so identity is checked as well as content. Ids and seats
 * are strings compared by exact text, and repeats are accepted, which makes insertion order decide
 * who is found or removed first. The last test drives one list and one shared desk from several
 * threads and reads the vectors directly once they have been joined.
 */
#include "RoomDeskList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DeskModel, NewDeskDefaultsAndValues) {
    CRoomDeskInfo lone(nullptr);
    EXPECT_EQ(lone.m_autoArrange, 1);
    EXPECT_EQ(lone.m_start, 0);
    EXPECT_EQ(lone.GetPlayerCount(), 0);

    CRoomDeskList list;
    EXPECT_TRUE(list.m_desks.empty());
    // The first two arguments are start and auto-arrange. Passing 1 and 0 reverses the defaults 0
    // and 1 checked above, so an ignored or swapped argument shows up.
    CRoomDeskInfo* d = list.AddDesk(1, 0, "Desk 1", "12", "7");
    ASSERT_EQ(list.m_desks.size(), 1u);
    EXPECT_EQ(list.m_desks[0], d);
    EXPECT_EQ(d->m_start, 1);
    EXPECT_EQ(d->m_autoArrange, 0);
    EXPECT_EQ(d->m_name, "Desk 1");
    EXPECT_EQ(d->m_roomId, "12");
    EXPECT_EQ(d->m_deskId, "7");
    EXPECT_EQ(d->m_owner, &list);
    EXPECT_EQ(d->GetPlayerCount(), 0);
}

// Two desks with one id both stay; FindDesk answers the first, by exact text.
TEST(DeskModel, FindDeskTakesTheFirstExactMatch) {
    CRoomDeskList list;
    CRoomDeskInfo* a = list.AddDesk(0, 1, "A", "1", "5");
    CRoomDeskInfo* b = list.AddDesk(1, 1, "B", "1", "5");
    CRoomDeskInfo* c = list.AddDesk(0, 1, "C", "1", "12");
    ASSERT_EQ(list.m_desks.size(), 3u);
    EXPECT_NE(a, b);
    // "05" and "5 " would match "5" if ids were compared as numbers; "1" is the room id of all
    // three desks and also the beginning of "12", yet finds nothing.
    const struct {
        const char* id;
        CRoomDeskInfo* expected;
    } cases[] = {{"5", a},        {"12", c},     {"05", nullptr},
                 {"5 ", nullptr}, {"", nullptr}, {"1", nullptr}};
    for (const auto& k : cases)
        EXPECT_EQ(list.FindDesk(k.id), k.expected) << "[" << k.id << "]";
}

TEST(DeskModel, PlayersAppendFindAndCount) {
    CRoomDeskList list;
    CRoomDeskInfo* d = list.AddDesk(0, 1, "A", "1", "5");
    DeskPlayer* p1 = d->AddPlayer("p1", "One", "0", 1, 2);
    DeskPlayer* p2 = d->AddPlayer("p1", "Again", "0", 0, 0); // no test for repeats
    DeskPlayer* p3 = d->AddPlayer("p3", "Three", "2", 0, 1);
    ASSERT_EQ(d->GetPlayerCount(), 3);
    EXPECT_EQ(d->m_players[0], p1);
    EXPECT_EQ(d->m_players[1], p2);
    EXPECT_EQ(d->m_players[2], p3);
    EXPECT_EQ(p1->m_playerId, "p1");
    EXPECT_EQ(p1->m_nickname, "One");
    EXPECT_EQ(p1->m_seatNo, "0");
    EXPECT_EQ(p1->m_ready, 1);
    EXPECT_EQ(p1->m_sex, 2);
    EXPECT_EQ(d->FindPlayer("p1"), p1);
    EXPECT_EQ(d->FindPlayer("p3"), p3);
    // The lookup is case-sensitive, and an empty id is an ordinary miss that gives null.
    EXPECT_EQ(d->FindPlayer("P1"), nullptr);
    EXPECT_EQ(d->FindPlayer(""), nullptr);
}

// RemovePlayerAtSeat deletes the first player on the seat only; a seat that
// nobody has changes nothing.
TEST(DeskModel, RemovePlayerAtSeat) {
    // B and D share seat 1, so removing "1" takes B and leaves A, C, D in their old order. "00"
    // removes nobody, because seats are matched as text and not as the number 0.
    const struct {
        const char* seat;
        int answer;
        std::vector<std::string> left; // nicknames, in order
    } cases[] = {
        {"0", 1, {"B", "C", "D"}},      {"2", 1, {"A", "B", "D"}},       {"1", 1, {"A", "C", "D"}},
        {"3", 0, {"A", "B", "C", "D"}}, {"00", 0, {"A", "B", "C", "D"}},
    };
    for (const auto& k : cases) {
        // Removal changes the desk, so each row needs a newly filled list.
        CRoomDeskList list;
        CRoomDeskInfo* d = list.AddDesk(0, 1, "A", "1", "5");
        d->AddPlayer("a", "A", "0", 0, 0);
        d->AddPlayer("b", "B", "1", 0, 0);
        d->AddPlayer("c", "C", "2", 0, 0);
        d->AddPlayer("d", "D", "1", 0, 0);
        EXPECT_EQ(d->RemovePlayerAtSeat(k.seat), k.answer) << k.seat;
        std::vector<std::string> left;
        for (DeskPlayer* p : d->m_players)
            left.push_back(p->m_nickname);
        EXPECT_EQ(left, k.left) << k.seat;
        EXPECT_EQ(d->GetPlayerCount(), static_cast<int>(k.left.size()));
    }
}

// A desk made on its own has no list whose lock guards its players: its
// operations still work.
TEST(DeskModel, ADeskWithoutAListWorks) {
    CRoomDeskInfo lone(nullptr);
    DeskPlayer* first = lone.AddPlayer("p1", "One", "0", 1, 1);
    lone.AddPlayer("p2", "Two", "2", 0, 2);
    EXPECT_EQ(lone.GetPlayerCount(), 2);
    EXPECT_EQ(lone.FindPlayer("p1"), first);
    EXPECT_EQ(lone.RemovePlayerAtSeat("2"), 1);
    EXPECT_EQ(lone.GetPlayerCount(), 1);
}

// Desks and players added from several threads at once all arrive: the
// list's lock guards both the desk list and every desk's players.
TEST(DeskModel, ConcurrentAddsLoseNothing) {
    CRoomDeskList list;
    CRoomDeskInfo* shared = list.AddDesk(0, 1, "shared", "1", "0");
    const int kThreads = 6, kEach = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while earlier threads still run. The other
        // captures are references, which stay valid because the threads are joined before the
        // locals go away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string id = std::to_string(t) + ":" + std::to_string(i);
                list.AddDesk(0, 1, "d", "1", id);
                shared->AddPlayer(id, "n", "0", 0, 0);
                // The answer is ignored: the call is here to read the players while other threads
                // append to them.
                shared->FindPlayer(id);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // 6 threads times 400 adds make 2400 desks, plus the shared one: 2401.
    ASSERT_EQ(list.m_desks.size(), 1u + kThreads * kEach);
    ASSERT_EQ(shared->GetPlayerCount(), kThreads * kEach);
    // The count alone would not notice one player stored twice in place of another; 2400 distinct
    // ids do.
    std::set<std::string> ids;
    for (DeskPlayer* p : shared->m_players)
        ids.insert(p->m_playerId);
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * kEach));
}

} // namespace
