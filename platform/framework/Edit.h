// CEdit: an edit control (usually a template's, bound through DDX_Control).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CEdit : public CWnd {
public:
    ~CEdit() override;

    // The most characters the user may type (EM_LIMITTEXT).
    void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit, 0); }
    UINT GetLimitText() { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT, 0, 0)); }
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, start, end); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
};
