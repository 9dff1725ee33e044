// CWindowDC: GetWindowDC/ReleaseDC of a whole window, frame included (null:
// the screen).
#pragma once

#include "DC.h"

class CWnd;

class LOOMFRAME_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};
