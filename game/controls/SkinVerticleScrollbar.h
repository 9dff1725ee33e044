// CSkinVerticleScrollbar: the image-drawn vertical scroll bar placed beside
// a CSkinListCtrl. It draws top cap, up arrow, track, down arrow, bottom cap
// and thumb, follows the list's scroll position, and scrolls the list by
// sending it scroll messages: an arrow scrolls one line on release, and
// every 50 ms once it has been held for 250 ms; a click on the track pages;
// dragging the thumb scrolls by rows.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "ListCtrl.h"
#include "Static.h"

class CxImage;

class CSkinVerticleScrollbar : public CStatic {
public:
    CSkinVerticleScrollbar();
    ~CSkinVerticleScrollbar() override;

    void SetList(CListCtrl* list) { m_pList = list; }
    void SetImages(CxImage* top, CxImage* up, CxImage* track, CxImage* down, CxImage* bottom,
                   CxImage* thumb);
    // Places the thumb from the list's scroll position and redraws.
    void UpdateThumbPosition();
    void Draw();
    int ThumbWidth() const;

    int ThumbTop() const { return m_nThumbTop; }
    double PixelsPerUnit() const { return m_dbThumbInterval; }

protected:
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int ClientHeight();
    // The track's span for the thumb and its pixels per unit now.
    double ComputePixelsPerUnit();
    void LimitThumb();
    void Scroll(UINT code);

    CListCtrl* m_pList = nullptr;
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
