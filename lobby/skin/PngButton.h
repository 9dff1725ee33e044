// PngButton: the room page's image button (desks, seats and the page's own
// buttons). Besides the image it can fill its background, draw a caption
// and stretch an overlay over itself (overlay state 1); every press sends
// kPressMessage (control id, 0) to the parent before the click arrives.
//
// Threads: the user-interface thread.
#pragma once

#include "PngButtonCore.h"

class PngButton : public CPngButtonCore {
public:
    static constexpr UINT kPressMessage = 1125;

    void SetFillBackground(int fill) { m_fillBackground = fill; }
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }
    // x or y of -1 centres the caption in that direction.
    void SetText(const char* text, int x, int y);
    void SetShowText(int show) { m_showText = show; }
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    void EnableButton(int enable);
    int IsButtonEnabled() const { return m_enabled; }
    void SetOverlay(Gdiplus::Image* overlay) { m_overlay = overlay; }
    void SetState(int state);
    int GetOverlayState() const { return m_overlayState; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    Gdiplus::Image* m_overlay = nullptr;
    int m_overlayState = 0;
    int m_enabled = 1;
    int m_fillBackground = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    CString m_text;
    int m_textX = -1;
    int m_textY = -1;
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_showText = 0;
};
