// The server choice against scripted lobby servers on loopback: the fastest
// answer wins and is written for the login, a fast enough answer ends the run
// at once, silent servers are given up after time2, servers of another net
// type are not probed, packet answers count, and a second run probes again.
#include "LobbyData.h"
#include "LoginRoad.h"
#include "PeerHost.h"
#include "ServerChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using loginroad::Installation;
using loginroad::Lines;
using loginroad::Loopback;

namespace {

class ChoiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
    }

    // Starts one scripted server per argument list; their entries in order.
    std::vector<ServerEntry> StartServers(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& netTypes = {}) {
        std::vector<ServerEntry> servers;
        for (size_t i = 0; i < arguments.size(); ++i) {
            m_peers.push_back(m_host.Start("lobby_server.py " + arguments[i]));
            servers.push_back(
                Loopback(m_peers.back().port, i < netTypes.size() ? netTypes[i] : "1"));
        }
        return servers;
    }

    // Writes the installation and loads it as the store's engine set-up does.
    void Install(const std::vector<ServerEntry>& servers, int time1, int time2) {
        m_inst.system["time1"] = std::to_string(time1);
        m_inst.system["time2"] = std::to_string(time2);
        m_inst.WriteConfig();
        m_inst.WriteServers(servers);
        m_inst.WriteUpdater("127.0.0.1", 1, 2); // the server of the last start
        m_inst.LoadIntoFreshStore();
        ASSERT_EQ(1, CLobbyData::Instance()->InitEngines(0));
    }

    // Polls the run the way the login thread does; milliseconds it took.
    int Run(ServerCol& choice, int limitMs = 30000) {
        const DWORD start = GetTickCount();
        choice.Start();
        while (choice.Poll() != 1) {
            if (GetTickCount() - start > static_cast<DWORD>(limitMs)) {
                ADD_FAILURE() << "the choice did not end";
                break;
            }
            Sleep(1);
        }
        return static_cast<int>(GetTickCount() - start);
    }

    static std::string Written(const ServerEntry& s) {
        return "<config><value ip=\"" + s.ip + "\" port=\"" + s.port + "\" comport=\"" + s.comport +
               "\"/></config>";
    }

    std::vector<std::string> Stop(size_t i) { return m_host.Stop(m_peers[i]); }

    loginroad::Servers m_host;
    std::vector<testpeers::Peer> m_peers;
    Installation m_inst;
    const std::string m_before =
        "<config><value ip=\"127.0.0.1\" port=\"1\" comport=\"2\"/></config>";
};

TEST_F(ChoiceTest, AnAnswerWithinTime1EndsTheRunAtOnce) {
    // The fast server answers after 250 ms, well within time1: by then every
    // probe has connected and sent its ping, however busy the machine.
    const auto servers =
        StartServers({"--ping-delay 2500", "--ping-delay 250", "--ping-delay 2500"});
    Install(servers, 1000, 6000);
    ServerCol choice;
    const int took = Run(choice);
    EXPECT_LT(took, 2000) << "the run waited for the slow servers";
    EXPECT_EQ(Written(servers[1]), m_inst.UpdaterValue());
    EXPECT_EQ(1u, Lines(Stop(1), "PING text").size());
    // The slow ones were probed too, before the fast answer ended the run.
    EXPECT_EQ(1u, Lines(Stop(0), "PING").size());
}

TEST_F(ChoiceTest, TheFastestOfSeveralWinsWhenNoneIsFastEnough) {
    const auto servers =
        StartServers({"--ping-delay 600", "--ping-delay 100", "--ping-delay 1100"});
    Install(servers, 0, 6000);
    ServerCol choice;
    const int took = Run(choice);
    EXPECT_GE(took, 1000) << "every answer is waited for";
    EXPECT_EQ(Written(servers[1]), m_inst.UpdaterValue());
}

TEST_F(ChoiceTest, SilentServersAreGivenUpAfterTime2WithoutAWinner) {
    const auto servers = StartServers({"--ping-silent", "--ping-silent", "--refuse"});
    Install(servers, 80, 700);
    ServerCol choice;
    const int took = Run(choice);
    EXPECT_GE(took, 650);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(m_before, m_inst.UpdaterValue()) << "no winner: the last server stays";
    EXPECT_EQ(1u, Lines(Stop(0), "PING").size());
}

TEST_F(ChoiceTest, TwelveSilentServersAreProbedNineAtATime) {
    std::vector<std::string> arguments(12, "--ping-silent");
    const auto servers = StartServers(arguments);
    Install(servers, 80, 600);
    ServerCol choice;
    const int took = Run(choice);
    // The last three wait for a free slot: two time-outs in a row.
    EXPECT_GE(took, 1150);
    EXPECT_EQ(m_before, m_inst.UpdaterValue());
    for (size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(1u, Lines(Stop(i), "PING").size()) << "server " << i;
}

TEST_F(ChoiceTest, ServersOfAnotherNetTypeAreNotProbed) {
    const auto servers =
        StartServers({"--ping-delay 50", "--ping-delay 200", "--ping-delay 50"}, {"1", "2", "1"});
    Install(servers, 0, 4000);
    CLobbyData::Instance()->m_netType = 2;
    ServerCol choice;
    Run(choice);
    EXPECT_EQ(Written(servers[1]), m_inst.UpdaterValue()) << "the slower server of the line wins";
    EXPECT_TRUE(Lines(Stop(0), "CONNECTED").empty());
    EXPECT_TRUE(Lines(Stop(2), "CONNECTED").empty());
    EXPECT_EQ(1u, Lines(Stop(1), "PING").size());
    EXPECT_EQ(2, CLobbyData::Instance()->m_netType);
}

// Three servers fill three slots, so the list of servers still to probe is
// empty while the probes run. The run must leave the net type alone, or the
// next run would probe nothing.
TEST_F(ChoiceTest, ASecondRunProbesEveryServerAgain) {
    const auto servers = StartServers({"--ping-delay 400", "--ping-delay 50", "--ping-delay 700"});
    Install(servers, 0, 4000);
    for (int run = 0; run < 2; ++run) {
        m_inst.WriteUpdater("127.0.0.1", 1, 2);
        ServerCol choice;
        Run(choice);
        EXPECT_EQ(Written(servers[1]), m_inst.UpdaterValue()) << "run " << run;
        EXPECT_EQ(0, CLobbyData::Instance()->m_netType) << "run " << run;
    }
    // The same object may be started again as well.
    ServerCol again;
    Run(again);
    Run(again);
    for (size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(4u, Lines(Stop(i), "PING").size()) << "server " << i;
}

TEST_F(ChoiceTest, PacketAnswersCountWithThePacketSwitchOn) {
    const auto servers = StartServers({"--ping-delay 300", "--ping-delay 50"});
    m_inst.msgType = "1";
    Install(servers, 0, 5000);
    ASSERT_EQ(1, CLobbyData::Instance()->m_packetSwitch);
    ServerCol choice;
    const int took = Run(choice);
    EXPECT_LT(took, 4000) << "the packet answers were not read";
    EXPECT_EQ(Written(servers[1]), m_inst.UpdaterValue());
    const auto lines = Stop(1);
    EXPECT_EQ(1u, Lines(lines, "PING packet").size());
    EXPECT_EQ(1u, Lines(lines, "SENT packet PingData").size());
}

TEST_F(ChoiceTest, WrongAnswersDoNotWin) {
    // Another envelope game, another message name, a refusal: no winner.
    const auto servers = StartServers(
        {"--ping-game Lobby", "--ping-name KeepAlive", "--refuse", "--ping-delay 300"});
    Install(servers, 0, 1500);
    ServerCol choice;
    Run(choice);
    EXPECT_EQ(Written(servers[3]), m_inst.UpdaterValue()) << "only the right answer counts";
}

TEST_F(ChoiceTest, NoAnswerAtAllKeepsTheLastServer) {
    const auto servers = StartServers({"--ping-game Lobby", "--ping-name KeepAlive", "--refuse"});
    Install(servers, 0, 800);
    ServerCol choice;
    const int took = Run(choice);
    EXPECT_GE(took, 750) << "the ignored answer leaves its probe waiting until time2";
    EXPECT_EQ(m_before, m_inst.UpdaterValue());
}

// A run whose probes cannot all be made (no worker thread for them): only
// the first one can.
class ScarceProbes : public ServerCol {
public:
    explicit ScarceProbes(int makeable) : m_makeable(makeable) {}

protected:
    CChoiceServer* NewProbe() override {
        if (m_makeable <= 0) return nullptr;
        --m_makeable;
        return ServerCol::NewProbe();
    }

private:
    int m_makeable;
};

// Ten entries, one server (the book probes in random order): the first
// probe is made and answers; the probes of the other nine cannot be made.
// The last of them is given up only when the answer frees its slot, which
// completes the count in that turn; the winner must still be written.
TEST_F(ChoiceTest, AWinnerSurvivesProbesThatCannotBeMade) {
    const std::vector<ServerEntry> one = StartServers({"--ping-delay 100"});
    const std::vector<ServerEntry> servers(10, one[0]);
    Install(servers, 0, 5000);
    ScarceProbes choice(1);
    const int took = Run(choice);
    EXPECT_LT(took, 4000) << "the answer did not end the run";
    EXPECT_EQ(Written(one[0]), m_inst.UpdaterValue());
    EXPECT_EQ(1u, Lines(Stop(0), "PING").size());
}

// No probe can be made at all: the run ends at once without a winner.
TEST_F(ChoiceTest, NoProbeAtAllEndsTheRunWithoutAWinner) {
    const std::vector<ServerEntry> servers = {Loopback(1), Loopback(1), Loopback(1)};
    Install(servers, 0, 5000);
    ScarceProbes choice(0);
    EXPECT_LT(Run(choice), 1000);
    EXPECT_EQ(m_before, m_inst.UpdaterValue());
}

} // namespace
