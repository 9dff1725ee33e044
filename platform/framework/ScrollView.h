// CScrollView: a view whose content is larger than its window, scrolled by
// the window's scroll bars, their keys and the mouse wheel. Positions are in
// pixels (MM_TEXT); a total size of 0 in one direction gives no scrolling in
// it. Scrolling moves the painted content and the child windows with it.
//
// Threads: the user-interface thread.
#pragma once

#include "View.h"

class LOOMFRAME_API CScrollView : public CView {
public:
    static const int kLineStep = 20;

    // mapMode must be MM_TEXT. A page of 0 is the client size, a line of 0
    // kLineStep pixels.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const;
    // Scrolls to the point, kept within the range.
    void ScrollToPosition(POINT point);

protected:
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateBars();
    int ScrollBy(int bar, int code, int thumb);
    void MoveTo(int x, int y);

    CSize m_total{0, 0};
    CSize m_page{0, 0};
    CSize m_line{0, 0};
    int m_wheelRest = 0;
};
