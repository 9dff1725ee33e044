// The opaque runs of a picture as rectangles one row high, for a window
// region: each row from the top, each run from its first pixel that is not
// the key to the next key pixel or the row's end. The buffer starts with
// room for one rectangle per row and grows by 40 at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

std::vector<RECT> RegionRuns(int width, int height, const std::function<bool(int x, int y)>& isKey);
