// main_road.exe: the system's main road over the real lobby (see CMainRoad).
// Runs under tests/peers/peerhost.py, which starts the scripted servers.
//
//   main_road.exe OUTDIR [SEED] [text|packet]
//
// The last argument: the form the lobby and its server speak (text).
// Exit code 0 when every step passed; otherwise the failed step is printed
// and everything started has been stopped.
#include "CMainRoad.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: main_road OUTDIR [SEED] [text|packet]\n");
        return 2;
    }
    bool passed = false;
    std::string failed;
    {
        const bool packets = argc > 3 && std::string(argv[3]) == "packet";
        CMainRoad road(argv[1], argc > 2 ? std::atoi(argv[2]) : 7, packets);
        passed = road.Run();
        failed = road.FailedStep();
    }
    if (passed)
        std::printf("the main road is done; pictures in %s\n", argv[1]);
    else
        std::printf("the main road failed at: %s\n", failed.c_str());
    return passed ? 0 : 1;
}
