// What a hostile packet costs on its way in: a few bytes per item must not
// build more than the message can mean.
#include "AllocationMeter.h"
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

} // namespace
