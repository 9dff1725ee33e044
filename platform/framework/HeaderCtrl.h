// CHeaderCtrl: the column header of a report list (reached through
// CListCtrl::GetHeaderCtrl and bound by SubclassWindow).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class LOOMFRAME_API CHeaderCtrl : public CWnd {
public:
    ~CHeaderCtrl() override;

    int GetItemCount() { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItemRect(int index, LPRECT rect) {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(rect)));
    }
    BOOL GetItem(int index, HDITEMA* item) {
        return static_cast<BOOL>(
            SendMessage(HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    // The display position of every column, count entries.
    BOOL GetOrderArray(int* order, int count) {
        return static_cast<BOOL>(SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(order)));
    }
};
