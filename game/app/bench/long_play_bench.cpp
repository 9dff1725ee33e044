// long_play_bench.exe: plays whole games in a row at one table of the real
// qtz.exe in the packet form against the scripted game server, the way the
// lobby stand-in's player does (hint and play, one turn by auto-play, the
// result answered), and prints the client's private bytes, handle count and
// GDI and USER object counts after every tenth game. At the end it prints
// the growth of each since the first sample (the warm-up), to the last
// sample and to the highest, and fails when one grew by more than 5 %.
//
// Before the games it checks the counters on a process of its own that makes
// a known number of objects: a counter that does not read what was made
// gives no verdict.
//
//   long_play_bench.exe [GAMES]      (default 50; run under the peer host)
#include "LobbyStandIn.h"
#include "PeerHost.h"
#include "ProcessCounters.h"
#include "StandInPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kCountedChild[] = "--counted-child";
// What the counted process makes after its first reading.
const int kMadeObjects = 200; // brushes and events
const int kMadeWindows = 20;
const SIZE_T kMadeBytes = 16u << 20;

// Waits for an event, taking this thread's messages meanwhile.
bool WaitPumping(HANDLE event, DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= ms) return false;
        const DWORD r = ::MsgWaitForMultipleObjects(1, &event, FALSE, ms - spent, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
}

// The counted process: one window, one brush and its events at the first
// reading; then the objects above, and waits to be ended.
int CountedChild(HANDLE more, HANDLE ready) {
    HWND window = ::CreateWindowExA(0, "STATIC", "counted", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
    HBRUSH first = ::CreateSolidBrush(RGB(1, 2, 3));
    if (!window || !first) return 1;
    ::SetEvent(ready);
    if (!WaitPumping(more, 60000)) return 1;
    for (int i = 0; i < kMadeObjects; ++i)
        if (!::CreateSolidBrush(RGB(i, 0, 0)) || !::CreateEventA(nullptr, FALSE, FALSE, nullptr))
            return 1;
    for (int i = 0; i < kMadeWindows; ++i)
        if (!::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, window, nullptr, nullptr,
                               nullptr))
            return 1;
    auto* bytes = static_cast<volatile char*>(
        ::VirtualAlloc(nullptr, kMadeBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!bytes) return 1;
    for (SIZE_T i = 0; i < kMadeBytes; i += 4096)
        bytes[i] = 1;
    ::SetEvent(ready);
    MSG msg; // until ended
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    return 0;
}

struct Check {
    const char* name;
    unsigned long long made, read;
    const char* source;
    // How much more a right counter may read than was made.
    unsigned long long slack;
};

// Reads the counters of a counted process before and after it makes the
// objects; prints what each read beside what was made. False when one
// failed.
bool CheckCounters() {
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE more = ::CreateEventA(&inherit, TRUE, FALSE, nullptr);
    HANDLE ready = ::CreateEventA(&inherit, FALSE, FALSE, nullptr);
    std::string command = std::string("\"") + self + "\" " + kCountedChild + " " +
                          std::to_string(reinterpret_cast<ULONG_PTR>(more)) + " " +
                          std::to_string(reinterpret_cast<ULONG_PTR>(ready));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    if (!more || !ready ||
        !::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &child)) {
        std::printf("counter check: the counted process did not start\n");
        return false;
    }
    bool ok = false;
    if (WaitPumping(ready, 30000)) {
        const CProcessCounters::Sample before = CProcessCounters::Read(child.hProcess);
        ::SetEvent(more);
        if (WaitPumping(ready, 30000)) {
            const CProcessCounters::Sample after = CProcessCounters::Read(child.hProcess);
            auto grown = [](const CProcessCounters::Figure& a, const CProcessCounters::Figure& b) {
                return b.value > a.value ? b.value - a.value : 0;
            };
            // Private bytes: what the system adds to a commit of its own may
            // be counted too.
            const Check checks[4] = {
                {"private bytes", kMadeBytes, grown(before.privateBytes, after.privateBytes),
                 after.privateBytes.source, kMadeBytes / 8},
                {"handles", kMadeObjects, grown(before.handles, after.handles),
                 after.handles.source, 0},
                {"GDI objects", kMadeObjects, grown(before.gdi, after.gdi), after.gdi.source, 0},
                {"USER objects", kMadeWindows, grown(before.user, after.user), after.user.source,
                 0},
            };
            std::printf("counters checked on a process of ours (private bytes within +12.5 %%, "
                        "the others exact):\n");
            ok = true;
            for (const Check& c : checks) {
                const bool good = c.read >= c.made && c.read <= c.made + c.slack;
                std::printf("  %-14s made +%-10llu read +%-10llu %s  from %s\n", c.name, c.made,
                            c.read, good ? "ok  " : "FAIL", c.source);
                ok = ok && good;
            }
        }
    }
    if (!ok) std::printf("counter check: the counted process did not answer or counted wrong\n");
    ::TerminateProcess(child.hProcess, 0);
    ::WaitForSingleObject(child.hProcess, 10000);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(more);
    ::CloseHandle(ready);
    return ok;
}

// Growth in tenths of a per cent, from integers only.
long long GrowthPermille(unsigned long long from, unsigned long long to) {
    if (from == 0) return to == 0 ? 0 : 1000;
    return (static_cast<long long>(to) - static_cast<long long>(from)) * 1000 /
           static_cast<long long>(from);
}

std::string Permille(long long permille) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%lld %%", permille < 0 ? "-" : "+",
                  (permille < 0 ? -permille : permille) / 10,
                  (permille < 0 ? -permille : permille) % 10);
    return text;
}

const CProcessCounters::Figure& FigureOf(const CProcessCounters::Sample& s, int i) {
    const CProcessCounters::Figure* figures[4] = {&s.privateBytes, &s.handles, &s.gdi, &s.user};
    return *figures[i];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kCountedChild) == 0)
        return CountedChild(reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10)),
                            reinterpret_cast<HANDLE>(std::strtoull(argv[3], nullptr, 10)));
    const int games = argc > 1 ? std::atoi(argv[1]) : 50;
    const char* wine = CProcessCounters::WineVersion();
    std::printf("long play: %d games%s%s\n", games, wine ? ", under Wine " : "", wine ? wine : "");
    const bool countersGood = CheckCounters();
    std::fflush(stdout);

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
    std::vector<CProcessCounters::Sample> samples;
    std::vector<int> sampleGames;
    std::printf("%6s %14s %8s %6s %6s\n", "games", "private bytes", "handles", "GDI", "USER");
    for (int game = 1; game <= games; ++game) {
        const DWORD start = ::GetTickCount();
        if (!player.PlayOneGame(180000)) {
            std::printf("game %d not played out: %s\n", game, player.Failure().c_str());
            return 1;
        }
        if (game % 10 != 0) continue;
        const CProcessCounters::Sample s = CProcessCounters::Read(lobby.ClientProcess());
        samples.push_back(s);
        sampleGames.push_back(game);
        std::printf("%6d %14llu %8llu %6llu %6llu   (last game %lu ms)\n", game,
                    s.privateBytes.value, s.handles.value, s.gdi.value, s.user.value,
                    static_cast<unsigned long>(::GetTickCount() - start));
        std::fflush(stdout);
    }
    if (samples.empty()) return 0;
    const char* names[4] = {"private bytes", "handles", "GDI objects", "USER objects"};
    std::printf("read from:\n");
    bool readable = countersGood;
    for (int i = 0; i < 4; ++i) {
        std::printf("  %-14s %s\n", names[i], FigureOf(samples.front(), i).source);
        for (const CProcessCounters::Sample& s : samples)
            // A counter that reads 0, or from another source on the way, was
            // not read alike at every sample.
            readable = readable && FigureOf(s, i).value != 0 &&
                       std::strcmp(FigureOf(s, i).source, FigureOf(samples.front(), i).source) == 0;
    }
    if (samples.size() < 2) return 0;
    if (!readable) {
        std::printf("some counters could not be read alike (0, or checked wrong): no verdict\n");
        return 1;
    }
    bool flat = true;
    for (int i = 0; i < 4; ++i) {
        const unsigned long long first = FigureOf(samples.front(), i).value;
        unsigned long long highest = first;
        int highestGame = sampleGames.front();
        for (std::size_t k = 1; k < samples.size(); ++k)
            if (FigureOf(samples[k], i).value > highest) {
                highest = FigureOf(samples[k], i).value;
                highestGame = sampleGames[k];
            }
        const long long toLast = GrowthPermille(first, FigureOf(samples.back(), i).value);
        const long long toHighest = GrowthPermille(first, highest);
        std::printf("%s: %s from game %d to game %d, highest %s (game %d)\n", names[i],
                    Permille(toLast).c_str(), sampleGames.front(), sampleGames.back(),
                    Permille(toHighest).c_str(), highestGame);
        flat = flat && toHighest <= 50;
    }
    std::printf("%s\n", flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
