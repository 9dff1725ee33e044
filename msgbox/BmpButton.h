// CBmpButton: a push button painted only from bitmaps (normal, hover,
// pressed, disabled), shaped by the outline of its normal bitmap, with a
// centred caption, the hand cursor over it, an optional tooltip, and an
// optional radio group (SetGroup): clicking a group button checks it and
// unchecks the group's previous member.
//
// Bound to a dialog's button by DDX_Control: the dialog owns the window.
// The bitmaps are the caller's and must outlive the button, except the grey
// copy the button makes when given no disabled image, which it owns.
//
// Shared by all buttons of the process: the caption colour and effects
// (SetButtonFont, SetEffectColor, SetShadow, SetOutline) and the group map.
// A button leaves its group when it is destroyed.
//
// Threads: a button's members on its window's thread; the shared setters on
// any thread.
#pragma once

#include "Loomframe.h"

class CBmpButton : public CButton {
public:
    CBmpButton();
    ~CBmpButton() override;

    void SetBitmaps(CBitmap* normal, CBitmap* hover, CBitmap* pressed, CBitmap* disabled);
    // x, y: the caption's top-left inside the button; negative centres it.
    void SetCaption(const CString& text, int x, int y);
    CString& GetCaption() { return m_caption; }
    void EnableButton(BOOL enable);

    void SetGroup(int group);
    void SetChecked(BOOL check);
    BOOL IsChecked() const { return m_checked; }
    void Check();
    void Uncheck();

    void SetToolTipText(const CString& text, BOOL activate);

    static void SetButtonFont(CFont* font, COLORREF colour);
    static void SetEffectColor(COLORREF colour);
    static void SetShadow(BOOL on);
    static void SetOutline(BOOL on);

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    void SetCurrentBitmap(CBitmap* bitmap);
    void JoinGroup();
    void EnsureToolTip();
    void DrawCaption(CDC* dc, const CSize& image);

    int m_group = -1;
    CString m_caption;
    int m_captionX = -1;
    int m_captionY = -1;
    BOOL m_checked = FALSE;
    CBitmap* m_normal = nullptr;
    CBitmap* m_hover = nullptr;
    CBitmap* m_pressed = nullptr;
    CBitmap* m_disabled = nullptr;
    CBitmap* m_current = nullptr;
    BOOL m_enabled = TRUE;
    BOOL m_handShown = FALSE;
    BOOL m_ownsDisabled = FALSE;
    CToolTipCtrl m_toolTip;
};
