// The game tree's data, the room lists and the room entry without windows:
// tree data and its lock, colours of the category file, the match queue's
// walk, the rooms of a match, the room a match start is for, the program
// table and the client's command line.
#include "GameLaunch.h"
#include "LobbyData.h"
#include "MatchQueue.h"
#include "RoomLists.h"
#include "TreeDataList.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Three nodes are built, then rooms and nodes are taken away one by one. Removing the last room
// leaves the node itself in the list, so after nodes 9 and 60001 go, the count is still 1.
TEST(TreeData, ListFindsRemovesAndFindsRoomsInOrder) {
    CTreeDataList list;
    CTreeData* game = list.Add(60001, 0x10, "斗地主");
    CTreeData* first = list.Add(7, 0x20, "新手一房");
    CTreeData* second = list.Add(9, 0x30, "周赛房");
    ASSERT_TRUE(game && first && second);
    // Add hands the node a pointer back to its list; a node built by hand can have a null owner
    // instead.
    EXPECT_EQ(first->m_owner, &list);
    first->AddRoom(101, "新手一房", 3);
    first->AddRoom(102, "新手二房", 2);
    second->AddRoom(102, "重复", 9); // the first in list order wins
    // The node that holds the room comes back through this argument. A failed search sets it to
    // null, so a caller that reuses the variable does not keep the node of an earlier hit.
    CTreeData* found = nullptr;
    CRoomData* room = list.FindRoom(102, found);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(found, first);
    EXPECT_EQ(room->m_playerCount, 2);
    EXPECT_EQ(list.FindRoom(555, found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(first->SumCounts(), 5);
    CString ids;
    // The result is the number of ids written. The string is rewritten on each call, so a node
    // without rooms turns the old "101,102" into an empty text.
    EXPECT_EQ(first->RoomIdList(ids), 2);
    EXPECT_STREQ(ids, "101,102");
    EXPECT_EQ(first->RemoveRoom(101), 1);
    EXPECT_EQ(first->RemoveRoom(101), 0);
    EXPECT_EQ(first->IsEmpty(), 0);
    EXPECT_EQ(first->RemoveRoom(102), 1);
    EXPECT_EQ(first->IsEmpty(), 1);
    EXPECT_EQ(first->RoomIdList(ids), 0);
    EXPECT_STREQ(ids, "");
    EXPECT_EQ(list.Find(9), second);
    EXPECT_EQ(list.Remove(9), 1);
    EXPECT_EQ(list.Remove(9), 0);
    EXPECT_EQ(list.Find(9), nullptr);
    // Remove takes either a data id or the node's pointer; the pointer form also returns 1 when it
    // removed something.
    EXPECT_EQ(list.Remove(game), 1);
    EXPECT_EQ(list.GetCount(), 1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TreeData, DataWithoutOwnerRunsUnlocked) {
    CTreeData data(12, 0xFFFFFF, "普通房", nullptr);
    data.AddRoom(103, "普通房", 5);
    EXPECT_EQ(data.SumCounts(), 5);
    EXPECT_TRUE(CTreeData::IsGroupId(1));
    EXPECT_TRUE(CTreeData::IsGroupId(59999));
    EXPECT_FALSE(CTreeData::IsGroupId(0));
    // 60000 is the data id a game with server id 0 gets, so the group range has to stop one below
    // it.
    EXPECT_FALSE(CTreeData::IsGroupId(60000));
}

// Server counts whose sum passes the int range: summed wide, shown clamped.
TEST(TreeData, GroupSumsOfLargeCountsStayInRange) {
    // The clamp belongs on the finished sum. Clamping after each addition would turn INT_MAX,
    // INT_MAX, -5 into INT_MAX - 5, while the row expects INT_MAX. The last row adds up to exactly
    // 2147483647, the limit itself, without passing it.
    struct Case {
        std::vector<int> counts;
        int sum;
    } cases[] = {
        {{INT_MAX, 1}, INT_MAX},  {{INT_MAX, INT_MAX, -5}, INT_MAX},  {{INT_MIN, -1}, INT_MIN},
        {{INT_MAX, INT_MIN}, -1}, {{2000000000, 147483647}, INT_MAX},
    };
    for (const Case& c : cases) {
        CTreeData data(7, 0xFFFFFF, "新手一房", nullptr);
        // Counting up from 101 gives each count a room id of its own, so no two counts of a row
        // share a room.
        int id = 100;
        for (int count : c.counts)
            data.AddRoom(++id, "房", count);
        EXPECT_EQ(data.SumCounts(), c.sum) << ::testing::PrintToString(c.counts);
    }
}

// Game and category ids from the server as any int: the node's data id is
// the sum held within the int range, never an overflow.
TEST(TreeData, DataIdsOfServerIdsStayInRange) {
    // A game's data id is the server id plus 60000, a category's is plus 90000. INT_MAX - 60000 is
    // the largest id whose game sum still fits; its category sum is already held at INT_MAX. Both
    // offsets are positive, so INT_MIN needs no clamp at the lower end.
    const struct {
        int id, game, category;
    } cases[] = {
        {1, 60001, 90001},
        {0, 60000, 90000},
        {-1, 59999, 89999},
        {INT_MAX - 60000, INT_MAX, INT_MAX},
        {INT_MAX - 60000 + 1, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN + 60000, INT_MIN + 90000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CTreeData::GameDataId(c.id), c.game);
        EXPECT_EQ(CTreeData::CategoryDataId(c.id), c.category);
    }
}

TEST(RoomLists, ParseRgbTriple) {
    // The first number lands in the lowest byte, the second in the next and the third above that:
    // 255 128 0 becomes 0x0080FF. Each number keeps its low byte, so 300 (0x12C) gives 0x2C, which
    // is 44, and -1 gives 0xFF. Missing numbers and pieces that are not numbers count as 0.
    struct Case {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"255 128 0", 0x0080FF},
        {"300 0 0", 44},       // the low byte of 300
        {"1  2", 0x020001},    // a second blank in a row starts an empty green
        {"1 2 3 4", 0x030201}, // past the third number nothing counts
        {"10", 10},
        {"", 0},
        {"x 5 y", 0x000500},
        {"-1 0 0", 0xFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRgbTriple(c.text), c.colour) << c.text;
    EXPECT_EQ(ParseRgbTriple(nullptr), 0u);
}

// The caption joins name and head count, and the flag adds the match note inside the same
// brackets. A match id of "0" and an empty one both mean that the room is no match room.
TEST(RoomLists, GroupCaptions) {
    EXPECT_EQ(RoomLists::GroupCaption("新手一房", 5, false), "新手一房(5人)");
    EXPECT_EQ(RoomLists::GroupCaption("周赛房", 4, true), "周赛房(4人,比赛中)");
    EXPECT_TRUE(RoomLists::IsMatchRoom("3"));
    EXPECT_FALSE(RoomLists::IsMatchRoom("0"));
    EXPECT_FALSE(RoomLists::IsMatchRoom(""));
}

TEST(MatchQueue, ParseRoomList) {
    // Parse splits at commas, sorts ascending and keeps duplicates. "3, 2,x1,2" reads as 3, 2, 0,
    // 2: the blank before a number is skipped and x1 counts as 0. Sorted, that is 0, 2, 2, 3, and
    // the result is 4.
    struct Case {
        const char* text;
        std::vector<int> rooms;
    } cases[] = {
        {"12,5", {5, 12}},
        {"7,", {0, 7}}, // the empty last piece gives room 0
        {"", {0}},
        {"3, 2,x1,2", {0, 2, 2, 3}},
    };
    // One queue serves every row, so each Parse must replace the rooms of the row before.
    CMatchQueue queue;
    for (const Case& c : cases) {
        EXPECT_EQ(queue.Parse(c.text), static_cast<int>(c.rooms.size())) << c.text;
        EXPECT_EQ(queue.m_rooms, c.rooms) << c.text;
    }
}

// The rooms are asked in sorted order, 10, 20, 30, not as written. Start gives the first; each
// refusal moves the position on and hands out the next room. The third refusal finds none left and
// resets the queue: not matching, position -1, no rooms.
TEST(MatchQueue, WalkAsksEachRoomAndEndsOnTheLastRefusal) {
    CMatchQueue queue;
    ASSERT_EQ(queue.Parse("30,10,20"), 3);
    EXPECT_EQ(queue.Start(), 10);
    EXPECT_EQ(queue.m_matching, 1);
    int next = 0;
    EXPECT_EQ(queue.Refused("满了", next), CMatchQueue::kAskNext);
    EXPECT_EQ(next, 20);
    EXPECT_EQ(queue.m_position, 1);
    EXPECT_EQ(queue.Refused("满了", next), CMatchQueue::kAskNext);
    EXPECT_EQ(next, 30);
    EXPECT_EQ(queue.Refused("满了", next), CMatchQueue::kStopNoneLeft);
    EXPECT_EQ(queue.m_matching, 0);
    EXPECT_EQ(queue.m_position, -1);
    EXPECT_TRUE(queue.m_rooms.empty());
}

// The reason text decides how the walk goes on: a full room leads to the next one, this reason
// stops although rooms 2 and 3 have not been asked. The queue is reset just as at the end of a
// full walk.
TEST(MatchQueue, MoneyReasonEndsTheWalkAtOnce) {
    CMatchQueue queue;
    queue.Parse("1,2,3");
    queue.Start();
    // A value that is no room of the list shows that a stop leaves the caller's variable alone.
    int next = -5;
    EXPECT_EQ(queue.Refused("您的金额不足,http://127.0.0.1/pay", next), CMatchQueue::kStopMoney);
    EXPECT_EQ(next, -5);
    EXPECT_EQ(queue.m_matching, 0);
    EXPECT_EQ(queue.m_position, -1);
    EXPECT_TRUE(queue.m_rooms.empty());
}

// Refused must also work when neither Parse nor Start has run; it then gives the same result as a
// walk that has run out of rooms.
TEST(MatchQueue, SingleRoomRefusalShowsTheReason) {
    CMatchQueue queue; // a single room entered: no list
    int next = 0;
    EXPECT_EQ(queue.Refused("no", next), CMatchQueue::kStopNoneLeft);
}

// The store's game list for one test, emptied again afterwards.
class StoreRooms : public ::testing::Test {
protected:
    // The store is one instance shared by the whole process, so games left in it would show up in
    // the searches and totals of the next test.
    void TearDown() override { CLobbyData::Instance()->ClearGameLists(); }

    // The new game goes to the end of the store's list, so the order of the calls is the store
    // order that the searches follow.
    GameEntry* AddGame(const char* id, const char* code, const char* name) {
        auto* game = new GameEntry;
        game->id = id;
        game->name = code;
        game->chinesename = name;
        CLobbyData::Instance()->m_gameList.push_back(game);
        return game;
    }
    // The match id goes into the style field as text, which is where FindMatchRooms gets it.
    RoomEntry* AddRoom(GameEntry* game, const char* id, const char* match, int vip = 0) {
        auto* room = new RoomEntry;
        room->id = id;
        room->style = match;
        room->vip = vip;
        room->game = game;
        room->host = "127.0.0.1";
        room->port = "9001";
        room->alternateHost = "0";
        room->alternatePort = "0";
        game->rooms.push_back(room);
        return room;
    }
};

TEST_F(StoreRooms, FindMatchRoomsInStoreOrder) {
    GameEntry* game = AddGame("1", "QTZ", "斗地主");
    AddRoom(game, "11", "3");
    AddRoom(game, "12", "4");
    AddRoom(game, "20", "3");
    GameEntry* other = AddGame("2", "QTZ", "斗地主二");
    AddRoom(other, "30", "");
    AddRoom(other, "31", "-1");
    AddRoom(other, "32", "0");
    // Old text in the output shows that the search replaces it rather than appending to it.
    std::string out = "old";
    EXPECT_EQ(RoomLists::FindMatchRooms(*CLobbyData::Instance(), 3, out), 2);
    EXPECT_EQ(out, "11,20");
    // Match id 0 gathers every room whose match id reads 0, the empty one too.
    EXPECT_EQ(RoomLists::FindMatchRooms(*CLobbyData::Instance(), 0, out), 2);
    // Room 31 is left out because its "-1" reads as -1, not as 0.
    EXPECT_EQ(out, "30,32");
    EXPECT_EQ(RoomLists::FindMatchRooms(*CLobbyData::Instance(), 9, out), 0);
    EXPECT_EQ(out, "");
}

// Room id 0 means there is no current room and starts the search for a vip room. Room 50 is vip
// and comes first in the store, yet it is passed over because its game is a different one. An id
// that is set but unknown, such as 999, gives null and does not fall back to the vip room.
TEST_F(StoreRooms, StartRoomIsTheCurrentOneOrTheFirstVipCardGameRoom) {
    GameEntry* sibling = AddGame("2", "VNO", "扎金花");
    AddRoom(sibling, "50", "0", 1);
    GameEntry* game = AddGame("1", "QTZ", "斗地主");
    RoomEntry* plain = AddRoom(game, "101", "0");
    RoomEntry* vip = AddRoom(game, "102", "0", 1);
    CLobbyData& store = *CLobbyData::Instance();
    EXPECT_EQ(RoomLists::ChooseStartRoom(store, 101), plain);
    EXPECT_EQ(RoomLists::ChooseStartRoom(store, 0), vip);
    EXPECT_EQ(RoomLists::ChooseStartRoom(store, 999), nullptr);
    // With no vip room left in the card game the answer is null; neither the plain room 101 nor
    // the sibling's vip room steps in.
    vip->vip = 0;
    EXPECT_EQ(RoomLists::ChooseStartRoom(store, 0), nullptr);
}

TEST_F(StoreRooms, OnlineTotalSumsEveryRoom) {
    GameEntry* game = AddGame("1", "QTZ", "斗地主");
    AddRoom(game, "1", "0")->playercount = 3;
    AddRoom(AddGame("2", "VNO", "扎金花"), "2", "0")->playercount = 4;
    EXPECT_EQ(RoomLists::OnlineTotal(*CLobbyData::Instance()), 7);
}

TEST_F(StoreRooms, OnlineTotalOfLargeCountsStaysInRange) {
    GameEntry* game = AddGame("1", "QTZ", "斗地主");
    AddRoom(game, "1", "0")->playercount = INT_MAX;
    AddRoom(game, "2", "0")->playercount = INT_MAX;
    RoomEntry* third = AddRoom(AddGame("2", "VNO", "扎金花"), "3", "0");
    third->playercount = 7;
    EXPECT_EQ(RoomLists::OnlineTotal(*CLobbyData::Instance()), INT_MAX);
    // Two times INT_MAX plus INT_MIN is 2147483646, which fits an int again. A total clamped along
    // the way would have ended at -1, so the sum must be kept wide until the end.
    third->playercount = INT_MIN;
    EXPECT_EQ(RoomLists::OnlineTotal(*CLobbyData::Instance()), INT_MAX - 1);
}

// The fields are told apart by position: host, user, port, room, ticket, a fixed 0, alternate host
// and port, then 1 0 0. A room without an alternate still fills both places with "0", which keeps
// the later fields where they belong.
TEST(GameLaunch, MatchPathCommandLine) {
    RoomEntry room;
    room.host = "127.0.0.1";
    room.port = "9001";
    room.alternateHost = "0";
    room.alternatePort = "0";
    std::string line;
    ASSERT_TRUE(GameLaunch::MatchLine(room, "alice", "101", "TKT", line));
    EXPECT_EQ(line, " 127.0.0.1 alice 9001 101 TKT 0 0 0 1 0 0");
    room.alternateHost = "10.0.0.2";
    room.alternatePort = "9002";
    ASSERT_TRUE(GameLaunch::MatchLine(room, "alice", "101", "TKT", line));
    EXPECT_EQ(line, " 127.0.0.1 alice 9001 101 TKT 0 10.0.0.2 9002 1 0 0");
}

// The words are separated by single blanks, so an empty field or one with a blank inside would
// move the fields after it. A refused line leaves the caller's string as it was.
TEST(GameLaunch, EveryFieldMustBeOneWord) {
    RoomEntry room;
    room.host = "127.0.0.1";
    room.port = "9001";
    room.alternateHost = "0";
    room.alternatePort = "0";
    struct Case {
        const char* user;
        const char* ticket;
        const char* host;
    } refused[] = {
        {"alice", "", "127.0.0.1"},       // an empty ticket shifts every later field
        {"alice", "T K", "127.0.0.1"},    // a blank splits the ticket
        {"al\"ice", "TKT", "127.0.0.1"},  // a quote
        {"alice", "TKT\t1", "127.0.0.1"}, // a tab
        {"", "TKT", "127.0.0.1"},         // no user name
        {"alice", "TKT", ""},             // no host
    };
    for (const Case& c : refused) {
        room.host = c.host;
        std::string line = "untouched";
        EXPECT_FALSE(GameLaunch::MatchLine(room, c.user, "101", c.ticket, line))
            << c.user << "/" << c.ticket << "/" << c.host;
        EXPECT_EQ(line, "untouched");
    }
    // Characters outside ASCII are allowed in a word, so a Chinese user name passes.
    EXPECT_TRUE(GameLaunch::IsWord("牌友"));
}

TEST(GameLaunch, ProgramTable) {
    // The game name is checked before the room id: room 200 has a program of its own, but the
    // first row's game overrides it. A pair that matches neither, even two empty texts, gets the
    // default in the last two rows.
    struct Case {
        const char* game;
        const char* room;
        const char* program;
    } cases[] = {
        {"扎金花", "200", "vno\\marn.exe"}, // the game's name comes first
        {"斗地主", "100", "Ravlo\\Ravlo.exe"},
        {"斗地主", "200", "Pellis\\Pellis.exe"},
        {"斗地主", "300", "Corvo\\Corvo.exe"},
        {"斗地主", "101", "qtz.exe"},
        {"", "", "qtz.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLaunch::ChooseProgram(c.game, c.room), c.program) << c.game << c.room;
}

} // namespace
