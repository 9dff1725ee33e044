// CToolTipCtrl: a tooltip window; the object owns it (made by Create,
// destroyed with the object, or earlier with its owner window).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class LOOMFRAME_API CToolTipCtrl : public CWnd {
public:
    // A tooltip owned by parent's top-level window, with TTS_xxx style bits.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool over wnd: over rect of its client area with id when rect is
    // given, else over the whole window (id is then the window handle).
    BOOL AddTool(CWnd* wnd, const char* text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id = 0);
    void Activate(BOOL activate);
    void RelayEvent(MSG* msg);
    int GetToolCount() const;

private:
    using CWnd::Create;
};
