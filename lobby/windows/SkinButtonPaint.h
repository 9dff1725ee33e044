// Owner-drawn buttons of the lobby windows painted from skin pictures: a
// strip of four equal cells (normal, hover, pressed, disabled) or separate
// pictures per state, with the button's caption over it when asked.
#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

namespace skinbutton {

// The cell of a four-cell strip for the item's state: 3 disabled,
// 2 pressed, else 0.
int CellFor(const DRAWITEMSTRUCT* item);

// Fills the button with fill, draws the state's cell of strip stretched
// over it and, with caption, the window text centred on it.
void PaintStrip(const DRAWITEMSTRUCT* item, Gdiplus::Image* strip, COLORREF fill, bool caption);

// The same with one picture per state (normal, pressed, disabled).
void PaintImages(const DRAWITEMSTRUCT* item, Gdiplus::Image* normal, Gdiplus::Image* pressed,
                 Gdiplus::Image* disabled, COLORREF fill);

} // namespace skinbutton
