/*
 * Scans each row, skipping key pixels and recording the stretches between them.
 */
#include "RegionRuns.h"

std::vector<RECT> RegionRuns(int width, int height,
                             const std::function<bool(int x, int y)>& isKey) {
    std::vector<RECT> runs;
    runs.reserve(height > 0 ? height : 0);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && isKey(x, y))
                ++x;
            if (x >= width) break;
            // In a row of 6 pixels with keys at 0 and 3, the runs are 1 to 3 and 4 to 6, right
            // edges exclusive.
            const int start = x;
            while (x < width && !isKey(x, y))
                ++x;
            if (runs.size() == runs.capacity()) runs.reserve(runs.capacity() + 40);
            runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    return runs;
}
