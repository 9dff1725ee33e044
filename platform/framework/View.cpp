/*
 * Routes WM_PAINT to OnDraw and deletes the view after its window.
 */
#include "View.h"

#include "PaintDC.h"

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::OnDraw(CDC*) {}

void CView::PostNcDestroy() {
    delete this;
}
