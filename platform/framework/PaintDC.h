// CPaintDC: BeginPaint/EndPaint around one WM_PAINT of a window.
#pragma once

#include "DC.h"

class CWnd;

class LOOMFRAME_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};
