// CComboBox: a combo box (usually a template's, bound through DDX_Control).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CComboBox : public CWnd {
public:
    ~CComboBox() override;

    // The index of the new entry (sorted lists place it), or CB_ERR.
    int AddString(const char* text);
    int GetCount();
    int GetCurSel();
    int SetCurSel(int index);
    // The entry's text; empty for an index out of range.
    void GetLBText(int index, CString& text);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState();
    void ResetContent();
};
