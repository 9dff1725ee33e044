// CHeaderCtrl: the column header of a report list, usually a list view's own
// header taken over with SubclassWindow (borrowed: the list destroys it).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class LOOMFRAME_API CHeaderCtrl : public CWnd {
public:
    ~CHeaderCtrl() override;

    int GetItemCount() const;
    BOOL GetItem(int index, HDITEMA* item) const;
    BOOL SetItem(int index, HDITEMA* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // The display position of every column, count entries.
    BOOL GetOrderArray(int* order, int count) const;
};
