// CComboBox: a combo box, bound to a dialog's control (borrowed) or made
// with Create (owned). Keys typed into a drop-down combo box's edit field
// reach the combo box object's PreTranslateMessage on their way up the
// parent chain, before the dialog manager sees them.
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void GetLBText(int index, CString& text) const;
    BOOL LimitText(int length);

private:
    using CWnd::Create;
};
