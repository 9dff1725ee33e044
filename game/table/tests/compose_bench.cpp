// How long the table's compositions take over the installed pictures: full
// redraws of a busy scene and a typical tick (a clock digit and a film frame
// dirty), each against the 25 ms tick. Not a test; see the README.
// windows.h before the table's headers: its names for MessageBox and
// PlaySound then hold for the view's methods everywhere in this file.
#include <windows.h>

#include "TableArithmetic.h"
#include "TableSceneRig.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

struct Figures {
    double median, worst;
};

template <typename F> Figures Measure(int rounds, F compose) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER start, end;
        ::QueryPerformanceCounter(&start);
        compose();
        ::GdiFlush();
        ::QueryPerformanceCounter(&end);
        ms.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                     static_cast<double>(frequency.QuadPart));
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.empty()) folder = testenv::InstalledFolder();
    for (char& c : folder)
        if (c == '/') c = '\\';
    CTableSceneRig rig(folder);
    if (rig.Width() == 0) {
        std::printf("no desk picture under %s\n", folder.c_str());
        return 1;
    }
    rig.Play();
    CTableScene& scene = rig.Scene();
    CTableLogic& table = rig.Table();
    rig.Redraw(nullptr); // the back buffer once

    const int rounds = 300;
    const Figures full = Measure(rounds, [&] { rig.Redraw(nullptr); });

    const int s = rig.ImageWidth(kSlotBombFilm) / 6;
    const int W = rig.Width(), H = rig.Height();
    const Figures tick = Measure(rounds, [&] {
        scene.ClearDirtyList();
        table.InvalidateClock();
        scene.AddDirtyRect((W - s - 200) / 2, (H - rig.ImageHeight(kSlotBombFilm)) / 2 - 80, s,
                           rig.ImageHeight(kSlotBombFilm));
        rig.Compose(nullptr);
    });

    std::printf("compose_bench: %d x %d desk, %d rounds each, tick 25 ms\n", W, H, rounds);
    std::printf("full redraw (20-card hand, three plays, clock, status, film): median %.2f ms, "
                "worst %.2f ms\n",
                full.median, full.worst);
    std::printf("typical tick (clock digit and film frame dirty): median %.2f ms, worst %.2f ms\n",
                tick.median, tick.worst);
    return 0;
}
