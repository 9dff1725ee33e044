// The game tree in this process under Xvfb: the rebuild from the store's
// game list and a category file, the incremental replies, room paths, and
// the group keys that must not reach game or category nodes.
#include <winsock2.h>

#include "LobbyData.h"
#include "QDTreeCtrl.h"
#include "RoomTreeBuilder.h"
#include "TestFiles.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kNormal = RGB(16, 52, 110);
const COLORREF kMatch = RGB(200, 40, 40);

// Category file: "比赛场" (4) comes before its parent "普通场" (2) and so
// stands under the game; "新手场" has the address "0", "普通场" an empty one.
const char kCategories[] = "[count]\r\nitem_count=5\r\n"
                           "[item0]\r\nid=1\r\ntext=新手场\r\ncolor=255 128 0\r\nicon=3\r\n"
                           "url=0\r\nexpand=1\r\n"
                           "[item1]\r\nid=4\r\ntext=比赛场\r\nicon=3\r\nparent=2\r\n"
                           "url=http://127.0.0.1/match\r\n"
                           "[item2]\r\nid=0\r\ntext=跳过\r\n"
                           "[item3]\r\nid=2\r\ntext=普通场\r\nicon=3\r\nurl=\r\n"
                           "[item4]\r\nid=5\r\ntext=子场\r\nicon=3\r\nparent=2\r\n";

class TreeOwner : public CWnd {
public:
    TreeOwner() {
        CreateEx(0, nullptr, "game tree", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(40, 40, 340, 540), nullptr, 0);
    }
    ~TreeOwner() override {
        if (m_hWnd) DestroyWindow();
    }
};

class RoomTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                          CRect(0, 0, 300, 500), &m_owner, 1000));
        m_scratch.Write("QTZRoomTree.ini", kCategories);
        m_look.normal = kNormal;
        m_look.match = kMatch;
        m_look.styleCount = 2;
        m_look.styleText[0] = "新手场";
        m_look.styleId[0] = 1;
        m_look.styleText[1] = "比赛场";
        m_look.styleId[1] = 4;
        m_look.installed = [](const std::string& code) { return code == "QTZ" ? 1 : 0; };
    }
    void TearDown() override {
        m_tree.DeleteAllItems();
        m_tree.ClearData();
        m_store.ClearGameLists();
    }
    CRoomTreeBuilder Builder() { return CRoomTreeBuilder(m_tree, m_store, m_look); }
    std::string File() const { return m_scratch.Path() + "QTZRoomTree.ini"; }

    GameEntry* AddGame(const char* id, const char* code, const char* name) {
        auto* game = new GameEntry;
        game->id = id;
        game->name = code;
        game->chinesename = name;
        m_store.m_gameList.push_back(game);
        return game;
    }
    static RoomRecord Room(const char* id, const char* name, int count, int category,
                           const char* group, const char* match = "0", const char* game = "1") {
        RoomRecord r;
        r.id = id;
        r.chinesename = name;
        r.playercount = count;
        r.category = category;
        r.group = group;
        r.style = match;
        r.gameId = game;
        r.openFlag = "1";
        return r;
    }
    // A room read from a packet names no game and has a group of its own.
    static RoomRecord PacketRoom(const char* id, const char* name, int count, int category) {
        RoomRecord r = Room(id, name, count, category, id, "0", "");
        r.packetForm = true;
        return r;
    }
    void AddRoom(GameEntry* game, const RoomRecord& record) {
        auto* room = new RoomEntry;
        static_cast<RoomRecord&>(*room) = record;
        room->game = game;
        game->rooms.push_back(room);
    }
    // Captions depth first, two blanks of indent a level.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        Walk(m_tree.GetRootItem(), 0, lines);
        return lines;
    }
    void Walk(HTREEITEM item, int depth, std::vector<std::string>& lines) {
        for (; item; item = m_tree.GetNextSiblingItem(item)) {
            lines.push_back(std::string(2 * depth, ' ') +
                            static_cast<const char*>(m_tree.GetItemText(item)));
            Walk(m_tree.GetChildItem(item), depth + 1, lines);
        }
    }
    // A game "斗地主" (1) with rooms in groups 7 (two rooms), 12, 0 and a
    // match room in group 20; the sibling game "扎金花".
    void FillStore() {
        GameEntry* game = AddGame("1", "QTZ", "斗地主");
        AddRoom(game, Room("101", "新手一房", 3, 1, "7"));
        AddRoom(game, Room("120", "普通房", 5, 2, "12"));
        AddRoom(game, Room("102", "新手二房", 2, 1, "7"));
        AddRoom(game, Room("130", "无组房", 1, 2, "0"));
        AddRoom(game, Room("201", "周赛房", 4, 4, "20", "3"));
        AddRoom(game, Room("140", "无类房", 4, 9, "14"));
        GameEntry* sibling = AddGame("2", "VNO", "扎金花");
        AddRoom(sibling, Room("501", "金花房", 6, 1, "50", "0", "2"));
    }

    TreeOwner m_owner;
    CQDTreeCtrl m_tree;
    CLobbyData& m_store = *CLobbyData::Instance();
    CRoomTreeBuilder::Look m_look;
    lobbytest::ScratchFolder m_scratch;
};

const std::vector<std::string> kRebuilt = {
    "斗地主",   "  新手场",        "    新手一房(5人)", "  比赛场", "    周赛房(4人,比赛中)",
    "  普通场", "    普通房(5人)", "    子场",
};

TEST_F(RoomTree, RebuildFromTheGameListAndTheCategoryFile) {
    FillStore();
    ASSERT_EQ(Builder().Rebuild(File()), CRoomTreeBuilder::kBuilt);
    EXPECT_EQ(Lines(), kRebuilt);
    // Data ids, colours and addresses.
    CTreeData* novice = m_tree.FindData(90001);
    ASSERT_TRUE(novice);
    EXPECT_EQ(novice->m_colour, RGB(255, 128, 0));
    EXPECT_TRUE(novice->m_address.IsEmpty()); // "0" is no address
    CTreeData* plain = m_tree.FindData(90002);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->m_address.IsEmpty()); // the empty text is stored as it is
    EXPECT_STREQ(m_tree.FindData(90004)->m_address, "http://127.0.0.1/match");
    EXPECT_EQ(m_tree.FindData(60001)->m_colour, kNormal);
    EXPECT_EQ(m_tree.FindData(7)->m_colour, kNormal);
    EXPECT_EQ(m_tree.FindData(20)->m_colour, kMatch);
    EXPECT_EQ(m_tree.FindData(0), nullptr);
    EXPECT_EQ(m_tree.FindData(14), nullptr); // its category is not in the tree
    // The game node is selected and its client icon shows it installed.
    CTreeData* selected = m_tree.GetData(m_tree.GetSelectedItem());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->m_dataId, 60001);
    int image = -1, selectedImage = -1;
    m_tree.GetItemImage(m_tree.GetRootItem(), image, selectedImage);
    EXPECT_EQ(image, 2);
    CString ids;
    EXPECT_EQ(m_tree.FindData(7)->RoomIdList(ids), 2);
    EXPECT_STREQ(ids, "101,102");
    // A rebuild starts from nothing.
    ASSERT_EQ(Builder().Rebuild(File()), CRoomTreeBuilder::kBuilt);
    EXPECT_EQ(Lines(), kRebuilt);
    EXPECT_EQ(m_tree.DataList().GetCount(), 8);
}

TEST_F(RoomTree, MissingCategoryFileLeavesOnlyTheFirstGame) {
    FillStore();
    AddGame("3", "QTZ", "斗地主二");
    EXPECT_EQ(Builder().Rebuild(m_scratch.Path() + "none.ini"), CRoomTreeBuilder::kNoCategoryFile);
    EXPECT_EQ(Lines(), std::vector<std::string>{"斗地主"});
}

TEST_F(RoomTree, RoomPathsWalkUpThroughTheParents) {
    FillStore();
    Builder().Rebuild(File());
    CString path = "untouched";
    EXPECT_EQ(m_tree.GetRoomPath(102, path), 1);
    EXPECT_STREQ(path, "斗地主\\新手场\\新手一房");
    EXPECT_EQ(m_tree.GetRoomPath(201, path), 1);
    EXPECT_STREQ(path, "斗地主\\比赛场\\周赛房");
    path = "untouched";
    EXPECT_EQ(m_tree.GetRoomPath(130, path), 0); // group key 0: in no group
    EXPECT_STREQ(path, "untouched");
    EXPECT_TRUE(m_tree.FindItemByDataId(12));
    EXPECT_FALSE(m_tree.FindItemByDataId(99));
}

TEST_F(RoomTree, IncrementalRepliesChangeCaptionsAndNodes) {
    FillStore();
    Builder().Rebuild(File());
    CRoomTreeBuilder builder = Builder();
    // A new room in an existing group: one node, the sum of the counts.
    EXPECT_FALSE(builder.AddRoom(Room("103", "新手三房", 4, 1, "7")));
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(7)), CString("新手一房(9人)"));
    // A known room changes: its group's caption and match form follow.
    EXPECT_TRUE(builder.AddRoom(Room("120", "普通房", 8, 2, "12", "2")));
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(12)), CString("普通房(8人,比赛中)"));
    EXPECT_EQ(m_tree.FindData(12)->m_colour, kMatch);
    // A new group under its category, sorted by key.
    builder.AddRoom(Room("110", "新手四房", 1, 1, "3"));
    HTREEITEM novice = m_tree.FindItemByDataId(90001);
    EXPECT_EQ(m_tree.GetData(m_tree.GetChildItem(novice))->m_dataId, 3);
    // Group key 0 makes a node with data id 0.
    builder.AddRoom(Room("111", "零组房", 1, 1, "0"));
    EXPECT_TRUE(m_tree.FindItemByDataId(0));
    // Counts.
    EXPECT_TRUE(builder.SetPlayerCount(101, 10));
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(7)), CString("新手一房(16人)"));
    EXPECT_FALSE(builder.SetPlayerCount(999, 1));
    // Removing the last room of a group removes its node.
    builder.RemoveRoom("110");
    EXPECT_FALSE(m_tree.FindItemByDataId(3));
    EXPECT_EQ(m_tree.FindData(3), nullptr);
    EXPECT_EQ(m_store.FindRoomById(110), nullptr);
    builder.RemoveRoom("101");
    EXPECT_TRUE(m_tree.FindItemByDataId(7)); // rooms are left: the caption waits
    // A game added with its style categories; another code gets no node.
    GameRecord added{"5", "QTZ", "斗地主五", "1.0"};
    builder.AddGame(added);
    HTREEITEM game = m_tree.FindItemByDataId(60005);
    ASSERT_TRUE(game);
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetChildItem(game)), CString("新手场"));
    GameRecord other{"6", "VNO", "扎金花二", "1.0"};
    builder.AddGame(other);
    EXPECT_FALSE(m_tree.FindItemByDataId(60006));
    EXPECT_EQ(m_store.m_gameList.size(), 4u);
    // A known game is renamed in place.
    GameRecord renamed{"1", "QTZ", "新斗地主", "2.0"};
    builder.AddGame(renamed);
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(60001)), CString("新斗地主"));
    EXPECT_EQ(m_store.m_gameList.front()->version, "2.0");
}

TEST_F(RoomTree, GroupKeysOfGamesAndCategoriesNameNoGroup) {
    FillStore();
    Builder().Rebuild(File());
    CRoomTreeBuilder builder = Builder();
    builder.AddRoom(Room("150", "越界房", 9, 1, "60001"));
    builder.AddRoom(Room("151", "越界房", 9, 1, "90001"));
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(60001)), CString("斗地主"));
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(90001)), CString("新手场"));
    CTreeData* data = nullptr;
    EXPECT_EQ(m_tree.FindRoom(150, data), nullptr);
    EXPECT_TRUE(m_store.FindRoomById(150)); // the store keeps the room
}

TEST_F(RoomTree, RemovedGameTakesTheDataBelowIt) {
    FillStore();
    Builder().Rebuild(File());
    CRoomTreeBuilder builder = Builder();
    builder.RemoveGame("1");
    EXPECT_EQ(m_tree.GetCount(), 0u);
    CTreeData* data = nullptr;
    EXPECT_EQ(m_tree.FindRoom(101, data), nullptr);
    EXPECT_EQ(m_tree.FindData(7), nullptr);
    EXPECT_EQ(m_tree.DataList().GetCount(), 0);
    EXPECT_EQ(m_store.FindRoomById(101), nullptr);
    ASSERT_EQ(m_store.m_gameList.size(), 1u);
    // A game without a node leaves the store alone.
    builder.RemoveGame("2");
    EXPECT_EQ(m_store.m_gameList.size(), 1u);
}

TEST_F(RoomTree, GroupOfAnUnknownGameHasDataWithoutItem) {
    FillStore();
    Builder().Rebuild(File());
    CRoomTreeBuilder builder = Builder();
    builder.AddRoom(Room("601", "孤房", 2, 1, "33", "0", "77"));
    EXPECT_EQ(m_store.FindRoomById(601), nullptr);
    ASSERT_TRUE(m_tree.FindData(33));
    EXPECT_FALSE(m_tree.FindItemByDataId(33));
    CString path = "untouched";
    EXPECT_EQ(m_tree.GetRoomPath(601, path), 0);
    EXPECT_STREQ(path, "untouched");
    EXPECT_TRUE(builder.SetPlayerCount(101, 1)); // other groups go on
    builder.RemoveRoom("601");
    EXPECT_EQ(m_tree.FindData(33), nullptr);
    EXPECT_EQ(Lines().size(), kRebuilt.size());
}

struct PacketAddCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> games; // id, code
    const char* joins;                                      // game id, or "" when not stored
    bool shown;
};

TEST_F(RoomTree, PacketAddRoomJoinsTheCardGame) {
    const PacketAddCase cases[] = {
        {"the card game", {{"1", "QTZ"}}, "1", true},
        {"the first card game after another",
         {{"2", "VNO"}, {"4", "QTZ"}, {"5", "QTZ"}},
         "4",
         true},
        {"no card game", {{"2", "VNO"}}, "", false},
        {"no game", {}, "", false},
    };
    for (const PacketAddCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.ClearGameLists();
        for (const auto& g : c.games)
            AddGame(g.first, g.second, g.second);
        Builder().Rebuild(File());
        Builder().AddRoom(PacketRoom("701", "新包房", 3, 1));
        RoomEntry* room = m_store.FindRoomById(701);
        if (!*c.joins) {
            EXPECT_EQ(room, nullptr);
        } else {
            ASSERT_TRUE(room);
            EXPECT_EQ(room->gameId, c.joins);
            ASSERT_TRUE(room->game);
            EXPECT_EQ(room->game->id, c.joins);
            EXPECT_TRUE(room->packetForm);
        }
        HTREEITEM item = m_tree.FindItemByDataId(701);
        EXPECT_EQ(item != nullptr, c.shown);
        if (item) {
            EXPECT_EQ(m_tree.GetItemText(item), CString("新包房(3人)"));
            EXPECT_EQ(m_tree.GetParentItem(item), m_tree.FindItemByDataId(90001));
        }
    }
    // A room of a text without a game id still finds no game.
    m_store.ClearGameLists();
    AddGame("1", "QTZ", "斗地主");
    Builder().Rebuild(File());
    Builder().AddRoom(Room("702", "文本房", 1, 1, "702", "0", ""));
    EXPECT_EQ(m_store.FindRoomById(702), nullptr);
}

TEST_F(RoomTree, PacketAddRoomKeepsWhatOnlyTheTextCarried) {
    FillStore();
    RoomEntry* closed = nullptr;
    AddRoom(m_store.m_gameList.front(), Room("301", "高手房", 0, 2, "30"));
    closed = m_store.FindRoomById(301);
    ASSERT_TRUE(closed);
    closed->openFlag = "0";
    closed->closedText = "房间维护中";
    Builder().Rebuild(File());
    RoomRecord update = PacketRoom("301", "高手房", 6, 2);
    update.openFlag = "0";
    Builder().AddRoom(update);
    EXPECT_EQ(closed->playercount, 6);
    EXPECT_EQ(closed->closedText, "房间维护中");
    EXPECT_EQ(closed->group, "30");
    EXPECT_EQ(closed->gameId, "1");
    EXPECT_FALSE(closed->packetForm);
    EXPECT_EQ(m_tree.GetItemText(m_tree.FindItemByDataId(30)), CString("高手房(6人)"));
    EXPECT_FALSE(m_tree.FindItemByDataId(301));
}

TEST_F(RoomTree, CustomDrawUsesTheDataColourExceptForTheSelection) {
    FillStore();
    Builder().Rebuild(File());
    HTREEITEM group = m_tree.FindItemByDataId(20);
    NMTVCUSTOMDRAW draw{};
    draw.nmcd.hdr = {m_tree.GetSafeHwnd(), 1000, static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(
        ::SendMessageA(m_owner.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&draw)),
        CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.lItemlParam = static_cast<LPARAM>(m_tree.GetItemData(group));
    draw.clrText = 0x123456;
    ::SendMessageA(m_owner.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(draw.clrText, kMatch);
    draw.nmcd.uItemState = CDIS_SELECTED | CDIS_FOCUS;
    draw.clrText = 0x123456;
    m_tree.SetFocus();
    ::SendMessageA(m_owner.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(draw.clrText, 0x123456u);
    // Without the focus the selection would fade into the background.
    ::SetFocus(nullptr);
    ::SendMessageA(m_owner.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(draw.clrText, kMatch);
}

} // namespace
