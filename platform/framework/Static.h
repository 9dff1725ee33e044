// CStatic: a static control (text, picture or a plain rectangle a control
// draws itself). Bound to a template's static through DDX_Control, or owned
// when made with Create.
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CStatic : public CWnd {
public:
    ~CStatic() override;

    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

private:
    using CWnd::Create;
};
