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

struct RigFigures {
    Figures full, tick;
};

// Full redraws of the busy play scene, then typical ticks, on one rig.
RigFigures MeasureRig(CTableSceneRig& rig, int rounds) {
    rig.Play();
    CTableScene& scene = rig.Scene();
    CTableLogic& table = rig.Table();
    rig.Redraw(nullptr); // the back buffer once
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
    return {full, tick};
}

} // namespace

// compose_bench [FOLDER]: the window's path (pictures blended by our own
// loop into the kept DIB section) beside the earlier one (every picture
// through AlphaBlend into a bitmap compatible with the screen), measured in
// turns in this one run.
int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.empty()) folder = testenv::InstalledFolder();
    for (char& c : folder)
        if (c == '/') c = '\\';
    CTableSceneRig rig(folder);
    CTableSceneRig earlier(folder, true);
    if (rig.Width() == 0) {
        std::printf("no desk picture under %s\n", folder.c_str());
        return 1;
    }
    // Five turns of each, so that other work on the machine falls on both;
    // the figures are the medians of the turns' medians, the worst the worst.
    const int turns = 5, rounds = 60;
    std::vector<RigFigures> ours, theirs;
    for (int t = 0; t < turns; ++t) {
        ours.push_back(MeasureRig(rig, rounds));
        theirs.push_back(MeasureRig(earlier, rounds));
    }
    auto summary = [](std::vector<RigFigures> runs, Figures RigFigures::*which) {
        std::vector<double> medians;
        double worst = 0;
        for (const RigFigures& r : runs) {
            medians.push_back((r.*which).median);
            worst = std::max(worst, (r.*which).worst);
        }
        std::sort(medians.begin(), medians.end());
        return Figures{medians[medians.size() / 2], worst};
    };
    const Figures full = summary(ours, &RigFigures::full), tick = summary(ours, &RigFigures::tick);
    const Figures fullBefore = summary(theirs, &RigFigures::full),
                  tickBefore = summary(theirs, &RigFigures::tick);
    std::printf("compose_bench: %d x %d desk, %d rounds each in %d turns, tick 25 ms\n",
                rig.Width(), rig.Height(), rounds, turns);
    std::printf("full redraw (20-card hand, three plays, clock, status, film): median %.2f ms, "
                "worst %.2f ms (through AlphaBlend: median %.2f ms, worst %.2f ms)\n",
                full.median, full.worst, fullBefore.median, fullBefore.worst);
    std::printf("typical tick (clock digit and film frame dirty): median %.2f ms, worst %.2f ms "
                "(through AlphaBlend: median %.2f ms, worst %.2f ms)\n",
                tick.median, tick.worst, tickBefore.median, tickBefore.worst);
    return 0;
}
