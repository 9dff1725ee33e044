// The message-id table file: reading rules, and the installed "Msg.ini".
#include "LobbyData.h"
#include "LobbyPacketTable.h"
#include "LobbyStartup.h"
#include "TestFiles.h"
#include "TranslateMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using lobbytest::ScratchFolder;

namespace {

// Checks how "Msg.ini" becomes message entries and how those entries are then found.
// ReadMessageTable is called alone to show how sections, counts and numbers are read, and
// LoadMessages to show what reaches m_msgTable of the CLobbyData singleton. A CTranslateMsg works
// from that store table, through its lookups or a whole packet conversion. The store is shared by
// the whole process, so the tests run on the fresh-store fixture: the entry counts below hold only
// when the table starts out empty.
typedef lobbytest::FreshStoreTest MessageTableTest;

// Every message of the packet form has exactly one entry, with an id that
// fits the id byte and is used once.
TEST_F(MessageTableTest, InstalledTableCoversEveryPacketRow) {
    const char* names[] = {"Login",
                           "PlayerValidate",
                           "RequestRoomList",
                           "RequestEnterRoom",
                           "RequestEnterDesk",
                           "Chat",
                           "PingData",
                           "MACAddr",
                           "RequestEnterDeskMessage",
                           "RequestDeskList",
                           "LoginKey",
                           "LoginSuccess",
                           "LoginFailed",
                           "LowClientVersion",
                           "ValidateSuccess",
                           "ValidateFailed",
                           "KickPlayer",
                           "KeepAlive",
                           "ReadyToEnterRoom",
                           "EnterRoomFailed",
                           "EnterDeskAK",
                           "PlayerChangeDesk",
                           "PlayerState",
                           "PlayerLeave",
                           "GameStart",
                           "GameOver",
                           "Notice",
                           "RefreshPlayerInfo",
                           "RoomPlayerList",
                           "AddGame",
                           "RemoveGame",
                           "AddRoom",
                           "RemoveRoom",
                           "PlayerCount",
                           "GameList",
                           "DeskList"};
    std::vector<MsgEntry> table =
        lobbystartup::ReadMessageTable(lobbytest::DataFolder() + "Msg.ini");
    // Equal size, no repeated name and every listed name present together mean that the file holds
    // exactly these names. A message added to the file has to be added to the array too.
    ASSERT_EQ(table.size(), sizeof(names) / sizeof(names[0]));
    std::set<int> ids;
    std::set<std::string> seen;
    for (const MsgEntry& e : table) {
        EXPECT_GE(e.id, 1) << e.name;
        EXPECT_LE(e.id, 255) << e.name;
        // insert().second is false when the value is already in the set, so a duplicate is
        // reported at its second entry.
        EXPECT_TRUE(ids.insert(e.id).second) << "id used twice: " << e.id;
        EXPECT_TRUE(seen.insert(e.name).second) << "name listed twice: " << e.name;
        // A row in one direction is enough, since a message may be a request or a reply.
        EXPECT_TRUE(FindLobbyRequestRow(e.name) || FindLobbyReplyRow(e.name)) << e.name;
        EXPECT_FALSE(e.content.empty()) << e.name;
    }
    for (const char* name : names)
        EXPECT_EQ(seen.count(name), 1u) << name;
}

TEST_F(MessageTableTest, EverySectionFromOneToCountGivesAnEntry) {
    ScratchFolder dir;
    // The count is 3 but only message1 exists, so entries 2 and 3 come out as id 0 with empty
    // texts. The space in "content =" does not become part of the key.
    dir.Write("Msg.ini", "[TotalMessageNum]\r\ncount=3\r\n"
                         "[message1]\r\nid=7\r\nname=GameStart\r\ncontent =first\r\n");
    std::vector<MsgEntry> t = lobbystartup::ReadMessageTable(dir.Path() + "Msg.ini");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].id, 7);
    EXPECT_EQ(t[0].name, "GameStart");
    EXPECT_EQ(t[0].content, "first");
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(t[i].id, 0);
        EXPECT_EQ(t[i].name, "");
        EXPECT_EQ(t[i].content, "");
    }

    // Loaded into the store: a received id byte 0 matches an empty name,
    // which has no reply row, so the packet is dropped.
    lobbystartup::LoadMessages(dir.Path());
    CTranslateMsg translator;
    const unsigned char zero[] = {1, 0, 1};
    // The converted text is an array the caller frees, hence char[]; null stands for the dropped
    // packet.
    std::unique_ptr<char[]> text(translator.BinaryToXml(zero, sizeof(zero)));
    EXPECT_EQ(text, nullptr);
}

TEST_F(MessageTableTest, CountsAndNumbersReadAsAtoi) {
    // Numbers end at the first character that is not a digit: "2x" gives two entries though one
    // section exists, and "12abc" gives id 12. A missing, negative or non-numeric count gives no
    // entries. The last case shows that section and key names match in any letter case, and that
    // an id of -3 is kept as read.
    struct Case {
        const char* file;
        size_t entries;
        int firstId;
    } cases[] = {
        {"[TotalMessageNum]\r\ncount=0\r\n[message1]\r\nid=1\r\n", 0, 0},
        {"[TotalMessageNum]\r\ncount=-4\r\n[message1]\r\nid=1\r\n", 0, 0},
        {"[TotalMessageNum]\r\ncount=abc\r\n", 0, 0},
        {"[message1]\r\nid=1\r\n", 0, 0},
        {"[TotalMessageNum]\r\ncount=2x\r\n[message1]\r\nid=12abc\r\n", 2, 12},
        {"[totalmessagenum]\r\n COUNT = 1 \r\n[MESSAGE1]\r\nID=-3\r\n", 1, -3},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.Write("Msg.ini", c.file);
        std::vector<MsgEntry> t = lobbystartup::ReadMessageTable(dir.Path() + "Msg.ini");
        ASSERT_EQ(t.size(), c.entries) << c.file;
        // For the cases without entries firstId is a filler and is not compared.
        if (!t.empty()) {
            EXPECT_EQ(t[0].id, c.firstId) << c.file;
        }
    }
    ScratchFolder empty;
    // A folder without the file reads as an empty table, not as an error.
    EXPECT_TRUE(lobbystartup::ReadMessageTable(empty.Path() + "Msg.ini").empty());
}

TEST_F(MessageTableTest, ValuesAreCutAt511Characters) {
    ScratchFolder dir;
    dir.Write("Msg.ini", "[TotalMessageNum]\r\ncount=1\r\n[message1]\r\nid=1\r\nname=" +
                             std::string(600, 'n') + "\r\n");
    // The name has 600 characters; the last 89 are dropped silently and the entry is kept.
    std::vector<MsgEntry> t = lobbystartup::ReadMessageTable(dir.Path() + "Msg.ini");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].name, std::string(511, 'n'));
}

TEST_F(MessageTableTest, LoadMessagesAppendsInFileOrder) {
    ScratchFolder dir;
    // The sections stand in reverse, yet A comes first below: entries follow the section numbers,
    // not their place in the file.
    dir.Write("Msg.ini", "[TotalMessageNum]\r\ncount=2\r\n"
                         "[message2]\r\nid=9\r\nname=B\r\n"
                         "[message1]\r\nid=8\r\nname=A\r\n");
    EXPECT_EQ(lobbystartup::LoadMessages(dir.Path()), 1);
    EXPECT_EQ(lobbystartup::LoadMessages(dir.Path()), 1); // never emptied first
    const std::vector<MsgEntry>& t = CLobbyData::Instance()->m_msgTable;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].name, "A");
    EXPECT_EQ(t[1].name, "B");
    EXPECT_EQ(t[2].id, 8);
    EXPECT_EQ(t[3].id, 9);
    ScratchFolder none;
    // The result is 1 even without a file, so it does not tell whether entries were added.
    EXPECT_EQ(lobbystartup::LoadMessages(none.Path()), 1);
    EXPECT_EQ(CLobbyData::Instance()->m_msgTable.size(), 4u);
}

TEST_F(MessageTableTest, LookupsTakeTheFirstMatch) {
    // Id 6 and name "A" both occur twice, so each lookup has a later candidate that it must not
    // return.
    CLobbyData::Instance()->m_msgTable = {
        {5, "A", "a1"}, {6, "A", "a2"}, {6, "B", "b"}, {300, "C", "c"}};
    CTranslateMsg t;
    t.InitMessageTable();
    EXPECT_EQ(t.FindMessageByName("A"), 1);
    EXPECT_EQ(t.CurrentEntry().content, "a1");
    EXPECT_EQ(t.FindMessageById(6), 1);
    EXPECT_EQ(t.CurrentEntry().content, "a2");
    // 6 + 256 = 262, whose low byte is 6 again.
    EXPECT_EQ(t.FindMessageById(6 + 256), 1); // the low eight bits
    EXPECT_EQ(t.CurrentEntry().name, "A");
    // The argument is cut to a byte but the stored id is not: 300 becomes 44 and never equals 300,
    // so "C" can be found by name only.
    EXPECT_EQ(t.FindMessageById(44), 0);       // 300 does not match its low byte
    EXPECT_EQ(t.CurrentEntry().content, "a2"); // unchanged by a miss
    // Names are compared with their letter case.
    EXPECT_EQ(t.FindMessageByName("a"), 0);
    EXPECT_EQ(t.FindMessageByName("C"), 1);
    EXPECT_EQ(t.CurrentEntry().id, 300);
}

TEST_F(MessageTableTest, AnEmptyStoreTableLeavesTheTranslatorEmpty) {
    CTranslateMsg t;
    t.InitMessageTable();
    EXPECT_EQ(t.FindMessageByName("Login"), 0);
    EXPECT_EQ(t.FindMessageById(1), 0);
    // Before any hit the current entry is a blank one, so a caller has to go by the lookup's
    // result to notice a miss.
    EXPECT_EQ(t.CurrentEntry().id, 0);
    EXPECT_EQ(t.CurrentEntry().name, "");
}

} // namespace
