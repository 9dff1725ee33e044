// CPngButtonCore: what the lobby's two image buttons share. An owner-drawn
// push button painted from GDI+ images: one strip of four equal cells
// (normal, hover, pressed, disabled) or four separate images. The images
// belong to the skin and are never deleted here; a null image is no image.
// The hover look starts 1 ms after the mouse enters and ends when it
// leaves; the hand cursor (when the system has one) is the button's own
// copy, destroyed with it. A double click reaches the system button as a
// second press, so it gives two clicks.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Button.h"

namespace Gdiplus {
class Image;
}

class CPngButtonCore : public CButton {
public:
    CPngButtonCore();
    ~CPngButtonCore() override;

    // A strip of four cells; the button keeps its top-left corner and takes
    // one cell's size.
    void SetImage(Gdiplus::Image* strip);
    // Four images; the button takes the first one's size.
    void SetImages(Gdiplus::Image* normal, Gdiplus::Image* hover, Gdiplus::Image* pressed,
                   Gdiplus::Image* disabled);

    int IsHovering() const { return m_hover; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    HCURSOR GetHandCursor() const { return m_cursor; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws cell (0 normal, 1 hover, 2 pressed, 3 disabled) of the strip, or
    // the matching separate image, at (0, 0).
    void DrawCell(CDC* dc, int cell);
    // A memory picture of the client size for DrawItem.
    CDC& PrepareBuffer(LPDRAWITEMSTRUCT item);
    void PresentBuffer(LPDRAWITEMSTRUCT item);

    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    Gdiplus::Image* m_strip = nullptr;
    Gdiplus::Image* m_images[4] = {};
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_cellWidth = 0;
    int m_tracking = 0;
    int m_hover = 0;

private:
    void Resize(int width, int height);

    HCURSOR m_cursor = nullptr;
    CBackBuffer m_back;
};
