/*
 * Makes a frame window and remembers its active view by handle, turned back into an object on
 * request.
 */
#include "FrameWnd.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, DWORD exStyle) {
    return CreateEx(exStyle, className, title, style, rect, parent, id);
}

CView* CFrameWnd::GetActiveView() const {
    if (!m_activeView || !::IsWindow(m_activeView)) return nullptr;
    // The cast gives null when the handle has no permanent object or belongs to a window that is
    // not a CView.
    return dynamic_cast<CView*>(CWnd::FromHandlePermanent(m_activeView));
}

void CFrameWnd::SetActiveView(CView* view) {
    m_activeView = view ? view->GetSafeHwnd() : nullptr;
}

void CFrameWnd::OnDestroy() {
    m_activeView = nullptr;
    CWnd::OnDestroy();
}
