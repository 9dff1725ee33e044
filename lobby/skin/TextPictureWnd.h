// CTextPictureWnd: what the lobby's text-picture windows share: a child
// window the size of its picture, painted double-buffered over a background
// colour or the part of a background image that lies under it, optionally
// with a hover picture while the mouse is over it and the hand cursor.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "CString.h"
#include "Wnd.h"

#include <memory>
#include <string>

namespace Gdiplus {
class Bitmap;
class Image;
} // namespace Gdiplus

class CTextPictureWnd : public CWnd {
public:
    static constexpr UINT kControlId = 0xE900;

    CTextPictureWnd();
    ~CTextPictureWnd() override;

    // The background image (the parent's, not owned); 1.
    int SetImage(Gdiplus::Image* image);
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }
    int IsHovering() const { return m_hover; }
    Gdiplus::Bitmap* GetPicture() const { return m_normal.get(); }

    // GBK text as the wide text GDI+ draws.
    static std::wstring Wide(const char* text);

protected:
    // Creates the window at (x, y) with the normal picture's size and
    // reports the size; FALSE (and no window) without a picture.
    BOOL CreatePictureWindow(int x, int y, int* width, int* height, CWnd* parent);
    // What a press does (nothing here).
    virtual void OnPress() {}

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<Gdiplus::Bitmap> m_normal;
    std::unique_ptr<Gdiplus::Bitmap> m_hoverPicture;
    Gdiplus::Image* m_bkImage = nullptr;
    COLORREF m_bkColor = RGB(255, 255, 255);
    // Whether the window follows the mouse, shows the hand and answers a press.
    bool m_interactive = true;
    // Whether the background may come from the image.
    bool m_usesImage = true;
    bool m_erasesItself = true;

private:
    int m_hover = 0;
    HCURSOR m_cursor = nullptr;
    CBackBuffer m_back;
};
