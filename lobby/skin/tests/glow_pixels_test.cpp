// The glow around text pixels on synthetic pictures.
#include "GlowPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels are 0xAARRGGBB. The key has full alpha here, while the tests pass it to Apply as
// 0x00FF00FF, so alpha must not count when the key is matched.
constexpr uint32_t kKey = 0xFFFF00FF;
constexpr uint32_t kText = 0xFF102030;
constexpr uint32_t kGlow = 0x00FFFFFF;
constexpr uint32_t kFull = 0xFFFFFFFF;
// The glow colour with alpha 0x7F, which is 255 / 2 rounded down.
constexpr uint32_t kHalf = 0x7FFFFFFF;

// A picture from rows of '#' (text) and '.' (key).
std::vector<uint32_t> Picture(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == '#' ? kText : kKey);
    return pixels;
}

// The result as rows: 'T' text, 'F' full glow, 'H' half glow, '.' clear.
std::vector<std::string> Show(const std::vector<uint32_t>& pixels, int width) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The first pixel always opens a row, so back() has one to work on. The width must not be
        // 0.
        if (i % width == 0) rows.emplace_back();
        const uint32_t p = pixels[i];
        // A value outside the expected five shows as '?', so a wrong alpha fails the comparison
        // visibly.
        rows.back() += p == kText ? 'T' : p == kFull ? 'F' : p == kHalf ? 'H' : p == 0 ? '.' : '?';
    }
    return rows;
}

TEST(Glow, Table) {
    struct Case {
        const char* name;
        std::vector<std::string> source;
        std::vector<std::string> expected;
    };
    // In the first case the text is at (2, 2): its side neighbours such as (2, 1) get full glow,
    // its diagonal ones such as (1, 1) half. In the run, (2, 1) touches text both ways and full
    // wins.
    const Case cases[] = {
        {"one pixel",
         {".....", ".....", "..#..", ".....", "....."},
         {".....", ".HFH.", ".FTF.", ".HFH.", "....."}},
        {"a run",
         {"......", "......", ".####.", "......"},
         {"......", "HFFFFH", "FTTTTF", "HFFFFH"}},
        {"an outer pixel is dropped",
         {"#....", ".....", ".....", "....."},
         {".....", ".....", ".....", "....."}},
        {"a corner between two strokes stays half at most",
         {".....", ".#...", ".....", "...#.", "....."},
         {"HFH..", "FTF..", "HFHFH", "..FTF", "..HFH"}},
        {"an inner corner gets no glow",
         {"......", ".##...", ".#....", "......"},
         {"HFFH..", "FTTF..", "FTFH..", "HFH..."}},
    };
    for (const Case& c : cases) {
        // Taken from the first row, so all rows of a picture must be equally long.
        const int width = static_cast<int>(c.source[0].size());
        const int height = static_cast<int>(c.source.size());
        EXPECT_EQ(Show(glow::Apply(Picture(c.source), width, height, 0x00FF00FF, kGlow), width),
                  c.expected)
            << c.name;
    }
}

TEST(Glow, TooSmallOrShortPicturesStayClear) {
    EXPECT_EQ(glow::Apply(Picture({"##", "##"}), 2, 2, 0x00FF00FF, kGlow),
              (std::vector<uint32_t>(4, 0)));
    // Nine pixels are announced and six given; the result has the six of the input, all clear.
    EXPECT_EQ(glow::Apply(Picture({"...", ".#."}), 3, 3, 0x00FF00FF, kGlow),
              (std::vector<uint32_t>(6, 0)));
}

} // namespace
