// CSkinHorizontalScrollbar: the image-drawn horizontal scroll bar placed
// under a CSkinListCtrl: left arrow, track, right arrow and thumb; scrolls
// the list as its vertical partner does, sideways. CSkinHScrollbar, the
// chat view's, is the same bar serving a rich edit control.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "ListCtrl.h"
#include "Static.h"

class CxImage;

class CSkinHorizontalScrollbar : public CStatic {
public:
    CSkinHorizontalScrollbar();
    ~CSkinHorizontalScrollbar() override;

    void SetList(CListCtrl* list) { m_pList = list; }
    void SetImages(CxImage* left, CxImage* track, CxImage* right, CxImage* thumb);
    void UpdateThumbPosition();
    void Draw();
    int ThumbHeight() const;

    int ThumbLeft() const { return m_nThumbLeft; }
    double PixelsPerUnit() const { return m_dbThumbInterval; }

protected:
    // What the bar follows and moves: the list's horizontal scroll limit and
    // position, scroll messages to it, and a drag to a position. The chat
    // view's bar follows its control instead.
    virtual int ScrollLimit();
    virtual int ScrollPosition();
    virtual void SendScroll(UINT code);
    virtual void DragTo(int target);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int ClientWidth();
    double ComputePixelsPerUnit();
    void LimitThumb();
    void Scroll(UINT code);

    bool m_bMouseDownArrowRight = false;
    bool m_bMouseDownArrowLeft = false;
    bool m_bDragMoved = false;
    bool m_bDragging = false;
    int m_nThumbLeft = 25;
    double m_dbThumbRemainder = 0.0;
    double m_dbThumbInterval = 0.0;
    CListCtrl* m_pList = nullptr;
    CxImage* m_pLeft = nullptr;
    CxImage* m_pTrack = nullptr;
    CxImage* m_pRight = nullptr;
    CxImage* m_pThumb = nullptr;
    CBackBuffer m_back;
};
