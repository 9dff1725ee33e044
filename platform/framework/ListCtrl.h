// CListCtrl: a list-view control (report view; usually a template's, bound
// through DDX_Control). Item data is a pointer-sized value per row.
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class LOOMFRAME_API CListCtrl : public CWnd {
public:
    ~CListCtrl() override;

    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount();
    int InsertItem(int index, const char* text);
    BOOL SetItemText(int row, int column, const char* text);
    CString GetItemText(int row, int column);
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row);
    UINT GetItemState(int row, UINT mask);
    BOOL SetItemState(int row, UINT state, UINT mask);
    int GetItemCount();
    BOOL DeleteAllItems();
    BOOL GetItemRect(int row, LPRECT rect, UINT code);
    int GetTopIndex();
    int GetCountPerPage();
    // Sorts with compare(item data 1, item data 2, data).
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    // Scrolls by pixels (LVM_SCROLL: dx in pixels, dy in pixels).
    BOOL Scroll(int dx, int dy);
    DWORD SetExtendedStyle(DWORD style);
    COLORREF GetBkColor();
    BOOL SetBkColor(COLORREF colour);
    BOOL SetTextBkColor(COLORREF colour);
    BOOL SetTextColor(COLORREF colour);
    // The list's own header window (null without one).
    HWND GetHeaderWindow();
    // The scroll bar's limit and position (GetScrollInfo of the window).
    int GetScrollLimit(int bar);
    int GetScrollPos(int bar);
};
