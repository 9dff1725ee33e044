// CPngButton1: the dialogs' image button. Behind transparent parts of its
// image it shows, by background kind: -1 nothing, 0 its fill colour, 1 or
// more the parent's skinned background of that kind (the rows under the
// button), so that it blends into the skin. The disabled cell is never
// shown.
//
// Threads: the user-interface thread.
#pragma once

#include "PngButtonCore.h"

class CPngButton1 : public CPngButtonCore {
public:
    void SetFillColor(COLORREF colour) { m_fillColor = colour; }
    // Paints the normal look on the button's own window (for a parent that
    // has just painted over it).
    void DrawBackground();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int m_bkKind = 0;

private:
    void Paint(CDC* target, const CRect& client, int cell);

    COLORREF m_fillColor = RGB(255, 255, 255);
};
