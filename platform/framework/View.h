// CView: a child window that shows a frame's content. A view deletes its
// own object when its window is destroyed (after WM_NCDESTROY), so it is
// made with new and never deleted by its maker.
//
// Threads: the user-interface thread.
#pragma once

#include "Wnd.h"

class LOOMFRAME_API CView : public CWnd {
protected:
    // Paints through OnDraw.
    void OnPaint();
    virtual void OnDraw(CDC* dc);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
