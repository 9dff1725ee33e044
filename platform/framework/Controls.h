// Control wrappers.
//
// CButton: a push, check or owner-drawn button. Usually bound to a button of
// a dialog template through DDX_Control (borrowed: the dialog owns the
// window); owned when made with Create. An owner-drawn button paints in
// DrawItem: its parent's WM_DRAWITEM is reflected back to the button object.
//
// CToolTipCtrl: a tooltip window; the object owns it (made by Create,
// destroyed with the object, or earlier with its owner window).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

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

class LOOMFRAME_API CToolTipCtrl : public CWnd {
public:
    // A tooltip owned by parent's top-level window, with TTS_xxx style bits.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool over wnd: over rect of its client area with id when rect is
    // given, else over the whole window (id is then the window handle).
    BOOL AddTool(CWnd* wnd, const char* text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id = 0);
    void Activate(BOOL activate);
    void RelayEvent(MSG* msg);
    int GetToolCount() const;

private:
    using CWnd::Create;
};
