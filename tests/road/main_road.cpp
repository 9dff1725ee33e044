// main_road.exe: the system's main road over the real lobby (see CMainRoad).
// Runs under tests/peers/peerhost.py, which starts the scripted servers.
//
//   main_road.exe OUTDIR [SEED] [text|packet] [--seat]
//
// --seat walks the seat road (a free seat pressed in a room whose players
// pick their seats) instead of the match road.
//
// The third argument: the form the lobby and its server speak (text).
// Exit code 0 when every step passed; otherwise the failed step is printed
// and everything started has been stopped.
#include "CMainRoad.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    bool seat = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seat") == 0)
            seat = true;
        else
            args.push_back(argv[i]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: main_road OUTDIR [SEED] [text|packet] [--seat]\n");
        return 2;
    }
    bool passed = false;
    std::string failed;
    {
        const bool packets = args.size() > 2 && args[2] == "packet";
        CMainRoad road(args[0], args.size() > 1 ? std::atoi(args[1].c_str()) : 7, packets, seat);
        passed = road.Run();
        failed = road.FailedStep();
    }
    if (passed)
        std::printf("the main road is done; pictures in %s\n", args[0].c_str());
    else
        std::printf("the main road failed at: %s\n", failed.c_str());
    return passed ? 0 : 1;
}
