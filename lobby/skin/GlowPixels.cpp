/*
 * Turns a key-coloured picture into a glowing one in a single pass. Text is found by comparing
 * source pixels with the key, and the output goes to a separate vector, so glow already written is
 * never taken for text.
 */
#include "GlowPixels.h"

#include <cstddef>

namespace glow {

std::vector<uint32_t> Apply(const std::vector<uint32_t>& source, int width, int height,
                            uint32_t keyArgb, uint32_t glowArgb) {
    std::vector<uint32_t> result(source.size(), 0);
    if (width < 3 || height < 3 ||
        source.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return result;
    // Alpha is forced to 0xFF, so only opaque key pixels count as background.
    const uint32_t key = keyArgb | 0xFF000000u;
    const uint32_t full = glowArgb | 0xFF000000u;
    const uint32_t half = (glowArgb & 0x00FFFFFFu) | 0x7F000000u;
    const auto at = [&](int x, int y) -> size_t {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    const auto background = [&](int x, int y) { return source[at(x, y)] == key; };
    // Leaving out the outer rows and columns keeps every neighbour access inside the vectors; in a
    // 3 by 3 picture only (1, 1) is visited.
    for (int y = 1; y <= height - 2; ++y) {
        for (int x = 1; x <= width - 2; ++x) {
            if (background(x, y)) continue;
            const bool up = background(x, y - 1), down = background(x, y + 1);
            const bool left = background(x - 1, y), right = background(x + 1, y);
            if (up && left && background(x - 1, y - 1)) result[at(x - 1, y - 1)] = half;
            if (up) result[at(x, y - 1)] = full;
            if (up && right && background(x + 1, y - 1)) result[at(x + 1, y - 1)] = half;
            if (left) result[at(x - 1, y)] = full;
            result[at(x, y)] = source[at(x, y)];
            if (right) result[at(x + 1, y)] = full;
            if (down && left && background(x - 1, y + 1)) result[at(x - 1, y + 1)] = half;
            if (down) result[at(x, y + 1)] = full;
            if (down && right && background(x + 1, y + 1)) result[at(x + 1, y + 1)] = half;
        }
    }
    return result;
}

} // namespace glow
