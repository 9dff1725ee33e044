// CSkinHScrollbar: the chat view's image-drawn horizontal scroll bar, the
// list's bar serving a CSkinRichEditCtrl: its position is the text's
// horizontal offset over the width the text asked for, and its arrows, page
// clicks and drags send WM_HSCROLL to the control. Made only for a control
// with WS_HSCROLL.
//
// Threads: the user-interface thread.
#pragma once

#include "SkinHorizontalScrollbar.h"

class CSkinRichEditCtrl;

class CSkinHScrollbar : public CSkinHorizontalScrollbar {
public:
    void SetControl(CSkinRichEditCtrl* control) { m_pCtrl = control; }

protected:
    int ScrollLimit() override;
    int ScrollPosition() override;
    void SendScroll(UINT code) override;
    void DragTo(int target) override;

private:
    CSkinRichEditCtrl* m_pCtrl = nullptr;
};
