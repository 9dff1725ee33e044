// CExColorDlg: the system colour chooser, opened at a chosen top-left
// corner when both coordinates are above 0, else where the system puts it.
//
// Threads: the user-interface thread.
#pragma once

#include "ColorDialog.h"

class CExColorDlg : public CColorDialog {
public:
    CExColorDlg(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    void SetPosition(int x, int y);
    BOOL OnInitDialog() override;

private:
    int m_x = -1;
    int m_y = -1;
};
