// Rooms read from packets: a packet carries nine values of a room, so the
// parser gives such a room its group key and, in a game list, the game it
// is listed under; rooms of a text keep every position as sent.
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "ParseHelpers.h"
#include "TestFiles.h"
#include "TranslateMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using lobbytest::Bytes;
using lobbytest::IdOf;
using lobbytest::Packet;

namespace {

struct GroupCase {
    const char* roomId;
    const char* group;
};

TEST(PacketRoomGroup, RoomIdFoldedIntoTheGroupRange) {
    const GroupCase cases[] = {
        {"1", "1"},         {"101", "101"},      {"59999", "59999"}, {"60000", "1"}, {"60001", "2"},
        {"90005", "30006"}, {"119998", "59999"}, {"119999", "1"},    {"0", "0"},     {"-7", "0"},
        {"", "0"},          {"abc", "0"},        {" 42x", "42"},
    };
    for (const GroupCase& c : cases)
        EXPECT_EQ(PacketRoomGroup(c.roomId), c.group) << "room id \"" << c.roomId << "\"";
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
        {"7", "201", "1", "3", 4, "201"}, {"7", "70002", "0", "0", 2, "10003"},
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
    EXPECT_EQ(rooms[1]->group, "602");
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
