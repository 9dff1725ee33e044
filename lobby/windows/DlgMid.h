// CDlgMid: the main window's middle pane (template 131): a skinned tab strip
// over a page area.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"

class CDlgMid : public CDialog {
public:
    CDlgMid();
    ~CDlgMid() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CBackBuffer m_back;
    int m_initialised = 0;
};
