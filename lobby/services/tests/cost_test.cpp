// What a hostile packet costs on its way in: a few bytes per item must not
// build more than the message can mean.
#include "AllocationMeter.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyProtocol.h"
#include "RoomDeskList.h"
#include "TestFiles.h"
#include "TranslateMsg.h"
#include "TimeScale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

using lobbytest::AppendField;
using lobbytest::Bytes;
using lobbytest::IdOf;
using lobbytest::Packet;

namespace {

class PacketCostTest : public lobbytest::FreshStoreTest {
protected:
    void SetUp() override { lobbytest::FreshStoreWithTable(); }
};

// A DeskList of desks desks numbered from 1 with the given player count
// each, the players seated from 0 on, every further field empty.
Bytes DeskList(int desks, int playersEach) {
    Bytes p = Packet(IdOf("DeskList"), {"1", std::to_string(desks)});
    for (int d = 0; d < desks; ++d) {
        for (const std::string& f : {std::string(), std::string(), std::to_string(d + 1),
                                     std::to_string(playersEach), std::string()})
            AppendField(p, f);
        for (int k = 0; k < playersEach; ++k)
            for (const std::string& f :
                 {std::string(), std::string(), std::to_string(k), std::string(), std::string()})
                AppendField(p, f);
    }
    return p;
}

struct DeskCase {
    int desks;
    int playersEach;
    size_t keptDesks;
    size_t keptSeats; // of the first desk
};

// The packet is translated and parsed as the lobby's receiver does it.
TEST_F(PacketCostTest, DeskListBuildsAtMostARoomOfDesksWithThreeSeats) {
    const DeskCase cases[] = {
        {1, 100000, 1, 3},  // one desk, a hundred thousand players: 1 MB
        {32767, 0, 100, 0}, // the most desks the count can give
        {300, 200, 100, 3},
    };
    for (const DeskCase& c : cases) {
        const Bytes packet = DeskList(c.desks, c.playersEach);
        testmeter::Reset();
        const auto start = std::chrono::steady_clock::now();
        CTranslateMsg translator;
        std::unique_ptr<char[]> text(
            translator.BinaryToXml(packet.data(), static_cast<unsigned>(packet.size())));
        ASSERT_TRUE(text) << c.desks;
        CLobbyProtocol protocol;
        std::unique_ptr<CMessage> message(
            protocol.Parse(text.get(), static_cast<int>(std::strlen(text.get()))));
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_LT(testmeter::PeakBytes(), 2 * packet.size() + 512 * 1024) << c.desks;
        EXPECT_LT(spent, testtime::Bound(2000)) << c.desks;

        auto* desks = dynamic_cast<CDeskInfoMsg*>(message.get());
        ASSERT_TRUE(desks && desks->desks) << c.desks;
        ASSERT_EQ(desks->desks->m_desks.size(), c.keptDesks) << c.desks;
        EXPECT_EQ(desks->desks->m_desks[0]->m_players.size(), c.keptSeats) << c.desks;
    }
}

// The engine's largest frame body: what one frame of a server can hold.
const size_t kLargestFrame = 8u * 1024 * 1024;

// A GameList packet of one game holding rooms whose nine fields are all
// empty (18 bytes a room), as many as fit the largest frame.
Bytes LargestEmptyRoomList() {
    const size_t header = 3 + 3 + 4 * 2 + 8; // the counts and the game's fields
    const size_t rooms = (kLargestFrame - header) / 18;
    Bytes p = Packet(IdOf("GameList"), {"1", "1", "QTZ", "game", "1"});
    AppendField(p, std::to_string(rooms));
    for (size_t r = 0; r < rooms; ++r)
        for (int i = 0; i < 9; ++i)
            AppendField(p, std::string());
    return p;
}

// The text form: the shortest room element there is, as many as fit.
std::string LargestEmptyRoomText() {
    std::string text = "<GameMessage game=\"Lobby\"><Message name=\"GameList\" "
                       "type=\"Request\"><game id=\"1\"/>";
    const std::string tail = "</Message></GameMessage>";
    while (text.size() + 7 + tail.size() <= kLargestFrame)
        text += "<room/>";
    return text + tail;
}

// A short list that the store holds before the large one comes.
void StoreHoldsOneRoom() {
    const std::string list = "<GameMessage game=\"Lobby\"><Message name=\"GameList\" "
                             "type=\"Request\"><game id=\"1\" name=\"QTZ\"><room id=\"101\" "
                             "chinesename=\"kept\"/></game></Message></GameMessage>";
    CLobbyData::Instance()->PushReceived(list.c_str(), static_cast<int>(list.size()));
    std::unique_ptr<CMessage>(CLobbyData::Instance()->PopMessage());
}

// The store still holds that list, and nothing else.
bool StoreKeptItsList() {
    const std::vector<GameEntry*>& games = CLobbyData::Instance()->m_gameList;
    return games.size() == 1 && games[0]->rooms.size() == 1 &&
           games[0]->rooms[0]->chinesename == "kept";
}

// A game list in the largest frame, as a packet and as text, on its way
// through the lobby's receiver: it costs at most eight times its frame (the
// reader's time over a text is bounded by its own test), and
// a list beyond what that allows is refused whole, the store keeping the
// list it had.
TEST_F(PacketCostTest, TheLargestGameListCostsAtMostEightTimesItsFrame) {
    for (const bool packetForm : {true, false}) {
        StoreHoldsOneRoom();
        const Bytes packet = packetForm ? LargestEmptyRoomList() : Bytes();
        const std::string text = packetForm ? std::string() : LargestEmptyRoomText();
        const size_t frame = packetForm ? packet.size() : text.size();
        ASSERT_LE(frame, kLargestFrame);
        testmeter::Reset();
        if (packetForm) {
            CTranslateMsg translator;
            std::unique_ptr<char[]> translated(
                translator.BinaryToXml(packet.data(), static_cast<unsigned>(packet.size())));
            if (translated)
                CLobbyData::Instance()->PushReceived(
                    translated.get(), static_cast<int>(std::strlen(translated.get())),
                    ReceivedForm::Packet);
        } else {
            CLobbyData::Instance()->PushReceived(text.c_str(), static_cast<int>(text.size()));
        }
        EXPECT_LT(testmeter::PeakBytes(), 8 * frame) << packetForm;
        EXPECT_TRUE(StoreKeptItsList()) << packetForm;
        while (CLobbyData::Instance()->m_received.size())
            std::unique_ptr<CMessage>(CLobbyData::Instance()->PopMessage());
    }
}

// A long list of rooms as a server would send them is taken whole.
TEST_F(PacketCostTest, AListWithinItsBudgetIsTakenWhole) {
    const int rooms = 4000;
    Bytes p = Packet(IdOf("GameList"), {"1", "1", "QTZ", "斗地主", "1"});
    AppendField(p, std::to_string(rooms));
    for (int r = 0; r < rooms; ++r)
        for (const std::string& f :
             {std::to_string(1000 + r), std::string("新手房"), std::string("127.0.0.1,127.0.0.1"),
              std::string("9001,9002"), std::string("false"), std::string("5"), std::string("0"),
              std::string("1"), std::string("1")})
            AppendField(p, f);
    CTranslateMsg translator;
    std::unique_ptr<char[]> text(translator.BinaryToXml(p.data(), static_cast<unsigned>(p.size())));
    ASSERT_TRUE(text);
    EXPECT_EQ(CLobbyData::Instance()->PushReceived(
                  text.get(), static_cast<int>(std::strlen(text.get())), ReceivedForm::Packet),
              LOBBY_MSG_GAME_INFO);
    ASSERT_EQ(CLobbyData::Instance()->m_gameList.size(), 1u);
    EXPECT_EQ(CLobbyData::Instance()->m_gameList[0]->rooms.size(), static_cast<size_t>(rooms));
}

} // namespace
