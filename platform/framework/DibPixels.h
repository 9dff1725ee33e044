// Pixels of a bitmap as 32-bit top-down rows, 0x00RRGGBB: what the grey
// copies, the region builders and the window tests read and write.
#pragma once

#include "LoomframeApi.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace loom {

// The header of a 32-bit top-down DIB of the size.
LOOMFRAME_API BITMAPINFO TopDownDib32(int width, int height);

// Reads the bitmap's pixels (the top byte cleared) with its size; false when
// the bitmap cannot be read.
LOOMFRAME_API bool ReadDibPixels(HBITMAP bitmap, int& width, int& height,
                                 std::vector<uint32_t>& pixels);

} // namespace loom
