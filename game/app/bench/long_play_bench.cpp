// long_play_bench.exe: plays whole games in a row at one table of the real
// qtz.exe in the packet form against the scripted game server, the way the
// lobby stand-in's player does (hint and play, one turn by auto-play, the
// result answered), and prints the client's private bytes, handle count and
// GDI and USER object counts after every tenth game. At the end it prints
// the growth of each since the first sample (the warm-up) and fails when one
// grew by more than 5 %.
//
//   long_play_bench.exe [GAMES]      (default 50; run under the peer host)
#include "LobbyStandIn.h"
#include "PeerHost.h"
#include "StandInPlayer.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    int game;
    unsigned long long privateBytes;
    unsigned long handles, gdi, user;
};

Sample Measure(HANDLE process, int game) {
    Sample s{game, 0, 0, 0, 0};
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                               sizeof memory))
        s.privateBytes = memory.PrivateUsage;
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles)) s.handles = handles;
    s.gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
    s.user = ::GetGuiResources(process, GR_USEROBJECTS);
    return s;
}

// Growth in tenths of a per cent, from integers only.
long long GrowthPermille(unsigned long long from, unsigned long long to) {
    if (from == 0) return to == 0 ? 0 : 1000;
    return (static_cast<long long>(to) - static_cast<long long>(from)) * 1000 /
           static_cast<long long>(from);
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 50;
    testpeers::PeerHost host;
    const testpeers::Peer server = host.Start("game_server.py --game 23 --mode packet");
    if (server.port <= 0) {
        std::fprintf(stderr, "the game server did not start (run under the peer host)\n");
        return 2;
    }
    const std::string folder = CLobbyStandIn::InstallationForSendType(1);
    if (folder.empty()) {
        std::fprintf(stderr, "no packet-form installation\n");
        return 2;
    }
    CLobbyStandIn lobby;
    if (!lobby.StartClient(CLobbyStandIn::InstalledFolder(), folder,
                           {"127.0.0.1", "bench", std::to_string(server.port), "5", "ticket", "0",
                            "0", "0", "0", "1", "0"}) ||
        !lobby.WaitTable(60000)) {
        std::fprintf(stderr, "no table window\n");
        return 1;
    }
    CStandInPlayer player(lobby, "");
    std::vector<Sample> samples;
    std::printf("%6s %14s %8s %6s %6s\n", "games", "private bytes", "handles", "GDI", "USER");
    for (int game = 1; game <= games; ++game) {
        const DWORD start = ::GetTickCount();
        if (!player.PlayOneGame(180000)) {
            std::printf("game %d not played out: %s\n", game, player.Failure().c_str());
            return 1;
        }
        if (game % 10 != 0) continue;
        const Sample s = Measure(lobby.ClientProcess(), game);
        samples.push_back(s);
        std::printf("%6d %14llu %8lu %6lu %6lu   (last game %lu ms)\n", s.game, s.privateBytes,
                    s.handles, s.gdi, s.user, static_cast<unsigned long>(::GetTickCount() - start));
        std::fflush(stdout);
    }
    if (samples.size() < 2) return 0;
    // A counter that reads 0 was not read (GetGuiResources, for one, gives 0
    // where the system does not count another process's objects): no
    // verdict from it.
    for (const Sample& s : samples)
        if (!s.privateBytes || !s.handles || !s.gdi || !s.user) {
            std::printf("some counters could not be read (0 above): no verdict\n");
            return 1;
        }
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const long long growth[4] = {GrowthPermille(first.privateBytes, last.privateBytes),
                                 GrowthPermille(first.handles, last.handles),
                                 GrowthPermille(first.gdi, last.gdi),
                                 GrowthPermille(first.user, last.user)};
    const char* names[4] = {"private bytes", "handles", "GDI objects", "USER objects"};
    bool flat = true;
    for (int i = 0; i < 4; ++i) {
        std::printf("%s: %+lld.%lld %% from game %d to game %d\n", names[i], growth[i] / 10,
                    (growth[i] < 0 ? -growth[i] : growth[i]) % 10, first.game, last.game);
        flat = flat && growth[i] <= 50;
    }
    std::printf("%s\n", flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
