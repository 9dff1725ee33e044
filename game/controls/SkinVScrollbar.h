// CSkinVScrollbar: the chat view's image-drawn vertical scroll bar beside a
// CSkinRichEditCtrl. It follows the control's first visible line over its
// last-page line; arrows scroll a line (repeating every 50 ms after 250 ms
// held), track clicks scroll a page, the thumb drags by lines.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Static.h"

class CSkinRichEditCtrl;
class CxImage;

class CSkinVScrollbar : public CStatic {
public:
    CSkinVScrollbar();
    ~CSkinVScrollbar() override;

    void SetControl(CSkinRichEditCtrl* control) { m_pCtrl = control; }
    void SetImages(CxImage* top, CxImage* up, CxImage* track, CxImage* down, CxImage* bottom,
                   CxImage* thumb);
    void UpdateThumbPosition();
    void Draw();
    int ThumbWidth() const;
    int ThumbTop() const { return m_nThumbTop; }
    double PixelsPerLine() const { return m_dbThumbInterval; }
    // Page moves as a click on the track makes them.
    void PageUp();
    void PageDown();

protected:
    void OnPaint();
    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int ClientHeight();
    // The bottom cap's height when a horizontal bar exists, else 0.
    int CapHeight();
    // The top of the down arrow.
    int DownTop();
    double ComputePixelsPerLine();
    void LimitThumb();
    void ScrollLines(int lines);
    // The line a formatting-rectangle height above (-1) or below (+1) the
    // first visible line's start.
    int LineAPageAway(int direction);

    CSkinRichEditCtrl* m_pCtrl = nullptr;
    bool m_bMouseDownArrowUp = false;
    bool m_bMouseDownArrowDown = false;
    bool m_bDragging = false;
    int m_nThumbTop = 36;
    double m_dbThumbInterval = 0.0;
    CxImage* m_pTop = nullptr;
    CxImage* m_pUp = nullptr;
    CxImage* m_pTrack = nullptr;
    CxImage* m_pDown = nullptr;
    CxImage* m_pBottom = nullptr;
    CxImage* m_pThumb = nullptr;
    CBackBuffer m_back;
};
