#include "RoomDeskList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DeskModel, NewDeskDefaultsAndValues) {
    CRoomDeskInfo lone(nullptr);
    EXPECT_EQ(lone.autoArrange, 1);
    EXPECT_EQ(lone.started, 0);
    EXPECT_TRUE(lone.seats.empty());

    CRoomDeskList list;
    EXPECT_TRUE(list.desks.empty());
    CRoomDeskInfo* d = list.AddDesk(1, 0, "Desk 1", "12", "7");
    ASSERT_EQ(list.desks.size(), 1u);
    EXPECT_EQ(list.desks[0], d);
    EXPECT_EQ(d->started, 1);
    EXPECT_EQ(d->autoArrange, 0);
    EXPECT_EQ(d->name, "Desk 1");
    EXPECT_EQ(d->roomId, "12");
    EXPECT_EQ(d->deskId, "7");
    EXPECT_EQ(d->owner, &list);
    EXPECT_TRUE(d->seats.empty());
}

TEST(DeskModel, DeskIdsAreNotMerged) {
    CRoomDeskList list;
    CRoomDeskInfo* a = list.AddDesk(0, 1, "A", "1", "5");
    CRoomDeskInfo* b = list.AddDesk(1, 1, "B", "1", "5");
    ASSERT_EQ(list.desks.size(), 2u);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.desks[0]->name, "A");
    EXPECT_EQ(list.desks[1]->name, "B");
}

TEST(DeskModel, SeatsAppendInOrder) {
    CRoomDeskList list;
    CRoomDeskInfo* d = list.AddDesk(0, 1, "A", "1", "5");
    DeskSeatEntry* s1 = d->AddPlayer("p1", "One", "0", 1, 2);
    DeskSeatEntry* s2 = d->AddPlayer("p1", "Again", "0", 0, 0);
    ASSERT_EQ(d->seats.size(), 2u);
    EXPECT_EQ(d->seats[0], s1);
    EXPECT_EQ(d->seats[1], s2);
    EXPECT_EQ(s1->PlayerId, "p1");
    EXPECT_EQ(s1->NiChen, "One");
    EXPECT_EQ(s1->SeatNo, "0");
    EXPECT_EQ(s1->ready, 1);
    EXPECT_EQ(s1->sex, 2);
    EXPECT_EQ(s2->NiChen, "Again");
}

// A desk made on its own has no list whose lock guards its seats: its seats
// still arrive, in order.
TEST(DeskModel, ADeskWithoutAListTakesSeats) {
    CRoomDeskInfo lone(nullptr);
    DeskSeatEntry* first = lone.AddPlayer("p1", "One", "0", 1, 1);
    DeskSeatEntry* second = lone.AddPlayer("p2", "Two", "2", 0, 2);
    ASSERT_EQ(lone.seats.size(), 2u);
    EXPECT_EQ(lone.seats[0], first);
    EXPECT_EQ(lone.seats[1], second);
    EXPECT_EQ(second->PlayerId, "p2");
    EXPECT_EQ(second->SeatNo, "2");
    EXPECT_EQ(second->sex, 2);
}

// Desks and seats added from several threads at once all arrive: the list's
// lock guards both the desk list and every desk's seats.
TEST(DeskModel, ConcurrentAddsLoseNothing) {
    CRoomDeskList list;
    CRoomDeskInfo* shared = list.AddDesk(0, 1, "shared", "1", "0");
    const int kThreads = 6, kEach = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string id = std::to_string(t) + ":" + std::to_string(i);
                list.AddDesk(0, 1, "d", "1", id);
                shared->AddPlayer(id, "n", "0", 0, 0);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(list.desks.size(), 1u + kThreads * kEach);
    ASSERT_EQ(shared->seats.size(), static_cast<size_t>(kThreads * kEach));
    std::set<std::string> ids;
    for (DeskSeatEntry* s : shared->seats)
        ids.insert(s->PlayerId);
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * kEach));
}

} // namespace
