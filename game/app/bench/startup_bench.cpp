// How long the two programs take to start, and what a table waiting for the
// player costs: Tovarin.exe to its visible login window and qtz.exe (eleven
// fields, against the scripted game server) to its laid-out table, five
// times each, with median and worst; then the processor time, over 30 s, of a
// table waiting for the player's bid with its clock running. Given a second
// installation folder, the same for it, in turns with the first. Not a test;
// see the README.
//
//   python3 tests/peers/peerhost.py -- build/win64/wine-run.sh \
//       build/win64/testbin/startup_bench.exe [--idle-only] DIST [EARLIER_DIST]
#include "PeerHost.h"
#include "ProcessCounters.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kLoginTitle[] = "Tovarin";
const char kTableTitle[] = "Vesk斗地主";

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Waits for the condition, taking this thread's messages meanwhile.
template <class F> bool Until(F done, int ms) {
    const double end = NowMs() + ms;
    while (!done()) {
        if (NowMs() > end) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct Search {
    DWORD pid;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindTitled(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char title[64] = "";
    ::GetWindowTextA(h, title, sizeof(title));
    if (pid == s->pid && ::IsWindowVisible(h) && std::strcmp(title, s->title) == 0) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND Visible(DWORD pid, const char* title) {
    Search s{pid, title, nullptr};
    ::EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// One program run in folder, ended when the object goes.
struct Program {
    PROCESS_INFORMATION pi{};
    bool started = false;
    Program(const std::string& folder, const std::string& file, const std::string& arguments) {
        std::string line = "\"" + folder + "\\" + file + "\" " + arguments;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        started = ::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.c_str(), &si, &pi) != FALSE;
    }
    ~Program() {
        if (!started) return;
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 20000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    // Processor time in ms, summed over the client's threads.
    double ProcessorMs() const { return CProcessCounters::ProcessorMs(pi.dwProcessId); }
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The width of an installed BMP picture (0 when it cannot be read).
long BmpWidth(const std::string& path) {
    const std::string d = FileBytes(path);
    if (d.size() < 26 || d.compare(0, 2, "BM") != 0) return 0;
    return static_cast<unsigned char>(d[18]) | (static_cast<unsigned char>(d[19]) << 8);
}

// The table is laid out once the play button has its picture's size.
bool LaidOut(HWND table, long playWidth) {
    RECT r;
    HWND play = ::GetDlgItem(table, 1004);
    return play && ::GetWindowRect(play, &r) && r.right - r.left == playWidth;
}

struct Figures {
    double median = -1, worst = -1;
};

Figures Of(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

struct Installation {
    std::string folder;
    std::vector<double> lobby, table;
    double idlePercent = -1;
};

double LobbyStart(const std::string& folder) {
    const double t0 = NowMs();
    Program lobby(folder, "Tovarin.exe", "");
    if (!lobby.started) return -1;
    if (!Until([&] { return Visible(lobby.pi.dwProcessId, kLoginTitle) != nullptr; }, 60000))
        return -1;
    return NowMs() - t0;
}

std::string ClientArguments(int port) {
    return "127.0.0.1 tester " + std::to_string(port) + " 5 ticket 0 0 0 0 1 0";
}

// The table started and laid out; the time it took, -1 when it did not come.
double TableStart(const std::string& folder, int port) {
    const long playWidth = BmpWidth(folder + "\\qtz\\image\\button\\OutcardUp.bmp");
    const double t0 = NowMs();
    Program client(folder, "qtz.exe", ClientArguments(port));
    if (!client.started) return -1;
    if (!Until(
            [&] {
                HWND table = Visible(client.pi.dwProcessId, kTableTitle);
                return table && LaidOut(table, playWidth);
            },
            60000))
        return -1;
    return NowMs() - t0;
}

// The bid buttons show while the table waits for the player's bid.
bool AsksForBid(HWND table) {
    HWND pass = ::GetDlgItem(table, 1010);
    return pass && ::IsWindowVisible(pass);
}

// The processor share, in percent of one core, of a table that waits for the
// player's bid with its clock running, over ms; -1 when the table did not
// reach that state or left it meanwhile. The server's scenario deals a hand
// and asks for the bid again before the clock runs out.
double IdleTable(const std::string& folder, int port, int ms) {
    Program client(folder, "qtz.exe", ClientArguments(port));
    if (!client.started) return -1;
    HWND table = nullptr;
    if (!Until(
            [&] {
                table = Visible(client.pi.dwProcessId, kTableTitle);
                return table && AsksForBid(table);
            },
            60000)) {
        std::printf("  (the table did not come to the bid)\n");
        return -1;
    }
    // Settled first: the last of the deal's messages taken. The bench then
    // only sleeps: looking at windows meanwhile would load the window server
    // the table shares.
    ::Sleep(1000);
    const double cpu0 = client.ProcessorMs(), wall0 = NowMs();
    ::Sleep(static_cast<DWORD>(ms));
    const double share = 100.0 * (client.ProcessorMs() - cpu0) / (NowMs() - wall0);
    return cpu0 >= 0 && AsksForBid(table) ? share : -1;
}

} // namespace

int main(int argc, char** argv) {
    // --idle-only leaves the start-up runs out.
    bool idleOnly = false;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle-only") == 0)
            idleOnly = true;
        else
            folders.push_back(argv[i]);
    }
    if (folders.empty() || folders.size() > 2) {
        std::printf("usage: startup_bench [--idle-only] DIST [EARLIER_DIST]\n");
        return 2;
    }
    std::vector<Installation> installs;
    for (const std::string& folder : folders) {
        Installation in;
        in.folder = folder;
        for (char& c : in.folder)
            if (c == '/') c = '\\';
        installs.push_back(in);
    }
    testpeers::PeerHost host;
    const testpeers::Peer server = host.Start("game_server.py --game 1");
    const int runs = idleOnly ? 0 : 5;
    // In turns, so that other work on the machine falls on every folder.
    for (int r = 0; r < runs; ++r)
        for (Installation& in : installs) {
            in.lobby.push_back(LobbyStart(in.folder));
            in.table.push_back(TableStart(in.folder, server.port));
        }
    host.Stop(server);
    for (Installation& in : installs) {
        const testpeers::Peer turn =
            host.Start("game_server.py --script game_scenarios/my_turn.txt");
        in.idlePercent = IdleTable(in.folder, turn.port, 30000);
        host.Stop(turn);
    }

    for (size_t i = 0; i < installs.size(); ++i) {
        const Installation& in = installs[i];
        const Figures lobby = Of(in.lobby), table = Of(in.table);
        std::printf("%s (%s):\n", i == 0 ? "this build" : "earlier build", in.folder.c_str());
        if (!idleOnly) {
            std::printf(
                "  Tovarin.exe to its login window: median %.0f ms, worst %.0f ms (bound 1000)\n",
                lobby.median, lobby.worst);
            std::printf(
                "  qtz.exe to its laid-out table: median %.0f ms, worst %.0f ms (bound 1000)\n",
                table.median, table.worst);
        }
        if (in.idlePercent < 0)
            std::printf("  a table waiting for the player's bid: not measured (the table did not "
                        "wait for the bid throughout)\n");
        else
            std::printf("  a table waiting for the player's bid, its clock running, 30 s: %.1f %% "
                        "of one core (bound 2 %%)\n",
                        in.idlePercent);
    }
    return 0;
}
