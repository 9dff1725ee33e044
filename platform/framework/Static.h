// CStatic: a static text or picture control, bound to a dialog's control
// (borrowed) or made with Create (owned).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CStatic : public CWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

private:
    using CWnd::Create;
};
