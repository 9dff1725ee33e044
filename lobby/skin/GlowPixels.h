// The one-pixel glow around text drawn on a key-coloured background, on
// 32-bit ARGB pixels (0xAARRGGBB, rows top to bottom). Every pixel of the
// source that is not the key is text; the result starts fully transparent
// and gets, around each text pixel inside the outer frame of rows and
// columns, full glow at the sides and half glow (alpha 0x7F) at convex
// corners, with the text pixel itself copied in between.
#pragma once

#include <cstdint>
#include <vector>

namespace glow {

// source and the result hold width * height pixels.
std::vector<uint32_t> Apply(const std::vector<uint32_t>& source, int width, int height,
                            uint32_t keyArgb, uint32_t glowArgb);

} // namespace glow
