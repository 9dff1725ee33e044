// CButton: a push, check or owner-drawn button. Usually bound to a button of
// a dialog template through DDX_Control (borrowed: the dialog owns the
// window); owned when made with Create. An owner-drawn button paints in
// DrawItem: its parent's WM_DRAWITEM is reflected back to the button object.
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CButton : public CWnd {
public:
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    UINT GetState() const;
    void SetState(BOOL highlight);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
    // The button's type and flags (BM_SETSTYLE); redraw repaints it.
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

    // Owner-drawn buttons paint here; the default paints nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
