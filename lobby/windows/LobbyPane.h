// CLobbyPane: one of the main window's panes (top bar, left, right), a
// child dialog of its own template whose background is a skinned frame.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"

class CLobbyPane : public CDialog {
public:
    // frameKind: the skin's frame drawn over the whole pane (1 to 6).
    CLobbyPane(UINT templateId, int frameKind);

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int m_frameKind;
    CBackBuffer m_back;
};
