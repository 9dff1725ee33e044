// CFrameWnd: a window that holds views and knows the active one. The frame
// does not delete its own object: whoever made it deletes it (which
// destroys the window and with it the views, which delete themselves).
//
// Threads: the user-interface thread.
#pragma once

#include "View.h"

class LOOMFRAME_API CFrameWnd : public CWnd {
public:
    // A window of the framework's own class; FALSE when it was not made.
    BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect,
                CWnd* parent = nullptr, UINT id = 0, DWORD exStyle = 0);
    using CWnd::Create;

    CView* GetActiveView() const;
    // The view must be a child of this frame or null.
    void SetActiveView(CView* view);

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    HWND m_activeView = nullptr; // by handle: a view deletes itself
};
