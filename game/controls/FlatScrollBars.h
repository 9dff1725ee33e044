// Flat scroll bars of comctl32 for the skinned controls, which draw bars of
// their own: the control's own bars are made flat and disabled, and hidden
// when asked. The calls are looked up in comctl32.dll when first used (the
// 32-bit import library has no entries for them); where the system has none,
// the control keeps its ordinary bars.
//
// Threads: the thread of the window.
#pragma once

#include <windows.h>

// Disables both of the window's own scroll bars as flat bars, and hides them
// when hide is set. False when the system offers no flat scroll bars.
bool DisableFlatScrollBars(HWND window, bool hide);
