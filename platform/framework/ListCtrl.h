// CListCtrl: a list view control, bound to a dialog's control (borrowed) or
// made with Create (owned). Its notifications (LVN_xxx, NM_CUSTOMDRAW) are
// reflected back to the object (ON_NOTIFY_REFLECT).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class LOOMFRAME_API CListCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    DWORD SetExtendedStyle(DWORD exStyle);
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The list's own header window.
    HWND GetHeaderWindow() const;

    int GetItemCount() const;
    int InsertItem(int item, const char* text);
    BOOL SetItemText(int item, int subItem, const char* text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    // Sorts by compare(item data 1, item data 2, data).
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

private:
    using CWnd::Create;
};
