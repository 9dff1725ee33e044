// main_road.exe: the system's main road over the real lobby (see CMainRoad).
// Runs under tests/peers/peerhost.py, which starts the scripted servers.
//
//   main_road.exe OUTDIR [SEED]
//
// Exit code 0 when every step passed; otherwise the failed step is printed
// and everything started has been stopped.
#include "CMainRoad.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: main_road OUTDIR [SEED]\n");
        return 2;
    }
    bool passed = false;
    std::string failed;
    {
        CMainRoad road(argv[1], argc > 2 ? std::atoi(argv[2]) : 7);
        passed = road.Run();
        failed = road.FailedStep();
    }
    if (passed)
        std::printf("the main road is done; pictures in %s\n", argv[1]);
    else
        std::printf("the main road failed at: %s\n", failed.c_str());
    return passed ? 0 : 1;
}
