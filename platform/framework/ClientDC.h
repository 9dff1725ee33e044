// CClientDC: GetDC/ReleaseDC of a window's client area (null: the screen).
#pragma once

#include "DC.h"

class CWnd;

class LOOMFRAME_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
