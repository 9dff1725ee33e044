// Windows without a caption that the player moves by any point of their
// surface: a left-button press starts a caption drag from there.
#pragma once

#include "Loomframe.h"

inline void StartCaptionDrag(CWnd& window, CPoint point) {
    window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}
