// Rooms read from packets: a packet carries nine values of a room, so the
// parser gives such a room its group key and, in a game list, the game it
// is listed under; rooms of a text keep every position as sent.
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "ParseHelpers.h"
#include "TestFiles.h"
#include "TranslateMsg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using lobbytest::Bytes;
using lobbytest::IdOf;
using lobbytest::Packet;

namespace {

class PacketRoomGroup : public lobbytest::FreshStoreTest {};

// Every room read from a packet gets a group key of its own in the tree's
// group range, and keeps it; ids that are not positive numbers get none.
TEST_F(PacketRoomGroup, DistinctRoomsGetDistinctKeys) {
    CLobbyData* store = CLobbyData::Instance();
    const std::vector<std::string> rooms = {"1",     "59999",  "60000", "119999", "60001",
                                            "59998", "101",    "90005", "119998", " 42x",
                                            "2",     "179997", "3"};
    std::map<std::string, std::string> keys; // key -> room
    for (const std::string& room : rooms) {
        const std::string key = store->PacketRoomGroup(room);
        const int n = std::atoi(key.c_str());
        EXPECT_TRUE(n >= 1 && n <= 59999) << "room " << room << " key " << key;
        EXPECT_TRUE(keys.emplace(key, room).second)
            << "rooms " << keys[key] << " and " << room << " share key " << key;
    }
    // A room keeps its key; the rooms that fit the range keep their ids.
    for (const auto& entry : keys)
        EXPECT_EQ(store->PacketRoomGroup(entry.second), entry.first) << entry.second;
    for (const char* room : {"1", "59999", "101", "2", "3"})
        EXPECT_EQ(store->PacketRoomGroup(room), room);
    for (const char* room : {"0", "-7", "", "abc"})
        EXPECT_EQ(store->PacketRoomGroup(room), "0") << "room id \"" << room << "\"";
}

// When every key of the range is given, a further room has no group.
TEST_F(PacketRoomGroup, NoKeyIsGivenTwiceWhenTheRangeIsFull) {
    CLobbyData* store = CLobbyData::Instance();
    for (int room = 60000; room < 60000 + 59999; ++room)
        ASSERT_NE(store->PacketRoomGroup(std::to_string(room)), "0") << room;
    EXPECT_EQ(store->PacketRoomGroup("5"), "0");
    EXPECT_EQ(store->PacketRoomGroup("200000"), "0");
    EXPECT_EQ(store->PacketRoomGroup("60000"), "59999");
}

// The nine values a packet carries for one room.
std::vector<std::string> Room(const std::string& id, const std::string& open,
                              const std::string& match = "0", const std::string& category = "1") {
    return {id, "R" + id, "10.0.0.1,10.0.0.2", "9001", "false", "3", match, category, open};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& values) {
    to.insert(to.end(), values.begin(), values.end());
}

class PacketRooms : public lobbytest::FreshStoreTest {
protected:
    void SetUp() override { lobbytest::FreshStoreWithTable(); }
    void TearDown() override {
        CLobbyData::Instance()->ClearGameLists();
        lobbytest::FreshStoreTest::TearDown();
    }

    // The packet's text, parsed as the lobby connection does, in the form given.
    std::unique_ptr<CMessage> Receive(const Bytes& packet, ReceivedForm form) {
        CTranslateMsg translator;
        std::unique_ptr<char[]> text(
            translator.BinaryToXml(packet.data(), static_cast<unsigned>(packet.size())));
        EXPECT_TRUE(text) << "the packet did not convert";
        if (!text) return nullptr;
        CLobbyData* store = CLobbyData::Instance();
        store->PushReceived(text.get(), static_cast<int>(std::string(text.get()).size()), form);
        return std::unique_ptr<CMessage>(store->PopMessage());
    }

    // Two games: "QTZ" (7) with rooms 101 and 102 (category 1), a match room
    // 201 (category 4) and room 70002, which is closed; "VNO" (8) with room 501.
    Bytes GameList() {
        std::vector<std::string> fields = {"2", "7", "QTZ", "C1", "1.0", "4"};
        Append(fields, Room("101", "1"));
        Append(fields, Room("102", "1"));
        Append(fields, Room("201", "1", "3", "4"));
        Append(fields, Room("70002", "0", "0", "2"));
        Append(fields, {"8", "VNO", "C2", "2.0", "1"});
        Append(fields, Room("501", "1"));
        return Packet(IdOf("GameList"), fields);
    }
};

struct StoredRoom {
    const char* game;
    const char* id;
    const char* open;
    const char* match;
    int category;
    const char* group;
};

TEST_F(PacketRooms, GameListRoomsTakeTheirGameAndAGroupOfTheirOwn) {
    std::unique_ptr<CMessage> m = Receive(GameList(), ReceivedForm::Packet);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, LOBBY_MSG_GAME_INFO);
    const StoredRoom expected[] = {
        {"7", "101", "1", "0", 1, "101"}, {"7", "102", "1", "0", 1, "102"},
        {"7", "201", "1", "3", 4, "201"}, {"7", "70002", "0", "0", 2, "59999"},
        {"8", "501", "1", "0", 1, "501"},
    };
    std::vector<RoomEntry*> rooms;
    CLobbyData* store = CLobbyData::Instance();
    ASSERT_EQ(store->m_gameList.size(), 2u);
    for (GameEntry* game : store->m_gameList)
        for (RoomEntry* room : game->rooms)
            rooms.push_back(room);
    ASSERT_EQ(rooms.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < rooms.size(); ++i) {
        const RoomEntry& r = *rooms[i];
        const StoredRoom& e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.gameId, e.game);
        ASSERT_TRUE(r.game);
        EXPECT_EQ(r.game->id, e.game);
        EXPECT_EQ(r.group, e.group);
        EXPECT_EQ(r.openFlag, e.open);
        EXPECT_EQ(r.style, e.match);
        EXPECT_EQ(r.category, e.category);
        EXPECT_EQ(r.closedText, "");
        EXPECT_TRUE(r.packetForm);
        EXPECT_EQ(r.host, "10.0.0.1");
        EXPECT_EQ(r.alternateHost, "10.0.0.2");
        EXPECT_EQ(r.port, "9001");
        EXPECT_EQ(r.alternatePort, "0");
        EXPECT_EQ(r.playercount, 3);
    }
}

// The same text handed over as text keeps positions 10 to 12 empty.
TEST_F(PacketRooms, TextRoomsKeepTheirPositions) {
    std::unique_ptr<CMessage> m = Receive(GameList(), ReceivedForm::Text);
    ASSERT_TRUE(m);
    CLobbyData* store = CLobbyData::Instance();
    ASSERT_EQ(store->m_gameList.size(), 2u);
    int rooms = 0;
    for (GameEntry* game : store->m_gameList) {
        for (RoomEntry* room : game->rooms) {
            ++rooms;
            EXPECT_FALSE(room->packetForm) << room->id;
            EXPECT_EQ(room->gameId, "") << room->id;
            EXPECT_EQ(room->group, "") << room->id;
            EXPECT_EQ(room->closedText, "") << room->id;
        }
    }
    EXPECT_EQ(rooms, 5);

    // A text room with all twelve positions keeps each of them.
    std::unique_ptr<CMessage> full = lobbytest::ParseText(lobbytest::Reply(
        "Lobby", "GameList",
        "<game id=\"7\" name=\"QTZ\" chinesename=\"C\" version=\"1\">"
        "<room id=\"101\" chinesename=\"R\" ip=\"h\" port=\"1\" vip=\"false\" playercount=\"2\" "
        "style=\"0\" category=\"1\" open=\"0\" closed=\"shut\" GameId=\"9\" "
        "group=\"33\"/></game>"));
    ASSERT_TRUE(full);
    ASSERT_EQ(store->m_gameList.size(), 1u);
    ASSERT_EQ(store->m_gameList[0]->rooms.size(), 1u);
    const RoomEntry& r = *store->m_gameList[0]->rooms[0];
    EXPECT_EQ(r.closedText, "shut");
    EXPECT_EQ(r.gameId, "9");
    EXPECT_EQ(r.group, "33");
    EXPECT_FALSE(r.packetForm);
}

TEST_F(PacketRooms, AddRoomLeavesTheGameToTheWindows) {
    std::vector<std::string> fields = {"2"};
    Append(fields, Room("601", "1"));
    Append(fields, Room("60601", "0"));
    const Bytes packet = Packet(IdOf("AddRoom"), fields);

    std::unique_ptr<CMessage> m = Receive(packet, ReceivedForm::Packet);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->type, LOBBY_MSG_ADD_ROOM);
    const auto& rooms = static_cast<CAddRoomList*>(m.get())->rooms;
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->group, "601");
    EXPECT_EQ(rooms[1]->group, "59999"); // beyond the range: the highest free key
    for (RoomRecord* r : rooms) {
        EXPECT_TRUE(r->packetForm);
        EXPECT_EQ(r->gameId, "");
        EXPECT_EQ(r->closedText, "");
    }
    EXPECT_EQ(rooms[0]->openFlag, "1");
    EXPECT_EQ(rooms[1]->openFlag, "0");

    std::unique_ptr<CMessage> asText = Receive(packet, ReceivedForm::Text);
    ASSERT_TRUE(asText);
    for (RoomRecord* r : static_cast<CAddRoomList*>(asText.get())->rooms) {
        EXPECT_FALSE(r->packetForm);
        EXPECT_EQ(r->group, "");
    }
}

} // namespace
