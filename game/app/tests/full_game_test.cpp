// A whole game end to end: the lobby stand-in starts qtz.exe from the
// installation folder against the scripted game server on 127.0.0.1, the
// player plays one game through the table's own buttons, and what the lobby
// heard is checked against what the server dealt. Runs in the text form and
// in the packet form; keeps four pictures and the lobby's records in the
// test output ("e2e" and "e2e-packet").
#include "FramePeer.h"
#include "LobbyStandIn.h"
#include "PeerHost.h"
#include "StandInPlayer.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DistDir() {
    return CLobbyStandIn::InstalledFolder();
}

// The installation folder for a send type (the packet form: a copy).
std::string Installation(int sendType) {
    const std::string folder = CLobbyStandIn::InstallationForSendType(sendType);
    EXPECT_FALSE(folder.empty());
    return folder;
}

using testtext::Field;
using testtext::Split;

struct Form {
    const char* name;
    int sendType;
    const char* output;
};

class ClientFullGame : public ::testing::TestWithParam<Form> {
protected:
    testpeers::PeerHost m_host;
};

const char kPlayer[] = "tester";
const double kStartMoney = 1000.0; // the scripted desk's money for every seat

TEST_P(ClientFullGame, OneGameThroughTheTablesButtons) {
    const Form form = GetParam();
    testpeers::Peer server =
        m_host.Start(std::string("game_server.py --game 7 --mode ") + form.name);
    const std::string out = wintest::OutputDir(form.output);
    const std::string folder = Installation(form.sendType);

    std::vector<CLobbyStandIn::Report> reports;
    {
        CLobbyStandIn lobby(out + "lobby-reports.txt");
        // Program in the build's folder, data in the installation folder.
        ASSERT_TRUE(lobby.StartClient(DistDir(), folder,
                                      {"127.0.0.1", kPlayer, std::to_string(server.port), "5",
                                       "ticket", "0", "0", "0", "0", "1", "0"}));
        ASSERT_NE(lobby.WaitTable(30000), nullptr);
        CStandInPlayer player(lobby, out);
        const bool played = player.PlayOneGame(110000);
        EXPECT_TRUE(played) << player.Failure() << " (turns " << player.m_turns << ", bids "
                            << player.m_bids << ", grabs " << player.m_grabs << ")";
        EXPECT_EQ(player.m_readies, 1);
        EXPECT_GE(player.m_bids + player.m_grabs, 1);
        EXPECT_GE(player.m_hints, 1);
        EXPECT_EQ(player.m_autoPresses, 1);
        EXPECT_TRUE(player.m_sawResult);
        // Whatever took the foreground, the panel stayed over the table, and
        // no visible button covered another in any state of the game.
        EXPECT_EQ(player.m_panelHidden, "") << player.m_panelZOrder;
        EXPECT_EQ(player.m_overlap, "");
        EXPECT_FALSE(player.m_resultHidden);
        for (const char* picture : {"deal.png", "bidding.png", "play.png", "result.png"})
            EXPECT_NE(::GetFileAttributesA((out + picture).c_str()), INVALID_FILE_ATTRIBUTES)
                << picture;
        // The first record asked for the room's path: one answer went back.
        EXPECT_GE(lobby.NoticesSent(), 1);
        reports = lobby.Reports();
    }
    const std::vector<std::string> lines = m_host.Stop(server);
    if (HasFailure())
        for (const std::string& l : lines)
            if (l.find("PingData") == std::string::npos) std::printf("  server: %s\n", l.c_str());

    // What the server dealt: my seat, my score.
    std::vector<std::string> seats;
    std::string result;
    for (const std::string& l : lines) {
        if (l.compare(0, 6, "SEATS ") == 0) seats = Split(l.substr(6), ',');
        if (l.compare(0, 9, "RESULT 1 ") == 0) result = l;
    }
    ASSERT_EQ(seats.size(), 3u);
    ASSERT_FALSE(result.empty());
    const std::vector<std::string> scores = Split(Field(result, "scores"), ',');
    const std::vector<std::string> totals = Split(Field(result, "totals"), ',');
    ASSERT_EQ(scores.size(), 3u);
    ASSERT_EQ(totals.size(), 3u);
    double myScore = 0, myTotal = 0;
    for (size_t k = 0; k < 3; ++k)
        if (seats[k] == kPlayer) {
            myScore = std::atof(scores[k].c_str());
            myTotal = std::atof(totals[k].c_str());
        }

    // The lobby's records: kind 1 with -1.0 at the start; kind 0 with the
    // desk's money; after the result the money after the game's score, with
    // the total score the result named (kind 2, the text form); the packet
    // form has no place for a total, so the table reports kind 0 there and
    // the lobby keeps the total it has.
    const bool total = form.sendType == 0;
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].kind, 1u);
    EXPECT_EQ(reports[0].money, -1.0);
    EXPECT_EQ(reports[0].second, 0.0);
    bool deskMoney = false, resultMoney = false;
    for (const CLobbyStandIn::Report& r : reports) {
        EXPECT_EQ(r.name, kPlayer);
        // No total, no kind 2.
        if (r.kind == 2) {
            EXPECT_TRUE(total) << r.money;
        }
        if (r.money == kStartMoney + myScore) {
            resultMoney = true;
            EXPECT_EQ(r.kind, total ? 2u : 0u);
            EXPECT_EQ(r.second, total ? myTotal : 0.0);
        }
        deskMoney = deskMoney || (r.kind == 0 && r.money == kStartMoney);
    }
    EXPECT_TRUE(deskMoney);
    EXPECT_TRUE(resultMoney);

    int n = 0;
    for (const std::string& l : lines) {
        n += l.find("RECV " + std::string(form.name) + " AutoPlay ") == 0;
        EXPECT_EQ(l.find("REJECTED"), std::string::npos) << l;
        EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
    }
    EXPECT_EQ(n, 1);
}

// A match desk: the group pane covers the table until the desk is full and
// again after the result (with the sound, sort and pick buttons hidden); its
// return button sends Leaving, and the server's answer ends the client.
TEST(ClientMatchGame, ThePaneCoversTheWaitsAndItsReturnEndsTheClient) {
    testpeers::PeerHost host;
    testpeers::Peer server = host.Start("game_server.py --game 7 --match-wait");
    const std::string out = wintest::OutputDir("e2e-match");
    {
        CLobbyStandIn lobby(out + "lobby-reports.txt");
        std::vector<std::string> fields = {
            "127.0.0.1", kPlayer, std::to_string(server.port), "5", "ticket", "0", "0", "0", "1",
            "1",         "0"};
        ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(), fields));
        ASSERT_NE(lobby.WaitTable(30000), nullptr);
        EXPECT_NE(lobby.GroupPane(), nullptr);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.GroupPane() == nullptr; }, 30000));

        CStandInPlayer player(lobby, out);
        EXPECT_TRUE(player.PlayOneGame(110000, [&] { return lobby.GroupPane() != nullptr; }))
            << player.Failure();
        EXPECT_EQ(player.m_readies, 0); // a match desk gets ready by itself
        EXPECT_EQ(player.m_panelHidden, "") << player.m_panelZOrder;
        EXPECT_EQ(player.m_overlap, "");
        EXPECT_FALSE(player.m_resultHidden);
        lobby.WaitFor([] { return false; }, 500);
        lobby.SaveShot(out + "pane-after-result.png");
        for (int id : {1047, 1058, 1057, 1061, 1062})
            EXPECT_FALSE(lobby.Shown(id)) << id;

        // The return button asks the server to let the player go; its answer
        // ends the client, which tells the lobby it has gone.
        ASSERT_TRUE(lobby.PressPaneReturn());
        EXPECT_GE(lobby.WaitClientEnd(20000), 0);
        ASSERT_FALSE(lobby.Reports().empty());
        EXPECT_EQ(lobby.Reports().back().money, -1.0);
    }
    const std::vector<std::string> lines = host.Stop(server);
    int leavings = 0;
    for (const std::string& l : lines)
        leavings += l.find("RECV text Leaving") == 0;
    EXPECT_EQ(leavings, 1);
}

// The game server closes the connection in order while the table is open:
// the table declares the link lost and starts reconnecting at once, not when
// its pings stop being answered.
TEST(ClientLostLink, AnOrderlyCloseOfTheServerIsNoticedWithinASecond) {
    testpeers::PeerHost host;
    enginetest::FramePeer server(host);
    const std::string out = wintest::OutputDir("e2e-lost");
    CLobbyStandIn lobby(out + "lobby-reports.txt");
    ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(),
                                  {"127.0.0.1", kPlayer, std::to_string(server.Port()), "5",
                                   "ticket", "0", "0", "0", "0", "1", "0"}));
    ASSERT_NE(lobby.WaitTable(30000), nullptr);
    // The validation request has arrived: the client is connected.
    ASSERT_TRUE(server.WaitFrames(1, 20000));
    lobby.WaitFor([] { return false; }, 1000);
    EXPECT_EQ(lobby.Box(1), nullptr);

    const DWORD closedAt = ::GetTickCount();
    ASSERT_EQ(server.Command("CLOSE 1"), "OK");
    // The lost-link box ("网络错误...") is the only box that can come now.
    ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Box(1) != nullptr; }, 5000))
        << "the lost link was not noticed";
    const DWORD noticedAt = ::GetTickCount();
    EXPECT_LT(noticedAt - closedAt, 1000u);
    lobby.SaveShot(out + "link-lost.png");
    // The reconnection has started: a second connection that validates again.
    EXPECT_TRUE(server.WaitConnections(2, 3000));
    const std::string validation = server.Frame(0).body;
    EXPECT_NE(validation.find("PlayerInfoValidate"), std::string::npos) << validation;
    bool validatedAgain = false;
    lobby.WaitFor(
        [&] {
            for (const enginetest::PeerFrame& f : server.Frames())
                validatedAgain = validatedAgain || (f.conn == 2 && f.body == validation);
            return validatedAgain;
        },
        5000);
    EXPECT_TRUE(validatedAgain);
}

INSTANTIATE_TEST_SUITE_P(Forms, ClientFullGame,
                         ::testing::Values(Form{"text", 0, "e2e"}, Form{"packet", 1, "e2e-packet"}),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
