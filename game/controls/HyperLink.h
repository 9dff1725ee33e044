// CHyperLink: a static text that looks and behaves like a web link: link,
// visited and hover colours, underlined while the mouse is over it (or
// always, or never), a hand cursor, a tooltip with the address. A click
// opens the address with the shell (or, failing that, with the browser
// registered for ".htm").
//
// Threads: the user-interface thread.
#pragma once

#include "CString.h"
#include "Font.h"
#include "Static.h"
#include "ToolTipCtrl.h"

class CHyperLink : public CStatic {
public:
    static const UINT_PTR kHoverTimer = 100;

    CHyperLink();
    ~CHyperLink() override;

    // Stores the address; with the window, refits it and changes the
    // tooltip, which tooltip FALSE switches off.
    void SetURL(const CString& url, BOOL tooltip = TRUE);
    CString GetURL() const { return m_strURL; }
    // hover -1: the system highlight colour.
    void SetColours(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    COLORREF GetLinkColour() const { return m_crLinkColour; }
    COLORREF GetVisitedColour() const { return m_crVisitedColour; }
    COLORREF GetHoverColour() const { return m_crHoverColour; }
    void SetVisited(BOOL visited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }
    // 1 always underlined, 0 never, -1 while hovered.
    void SetUnderline(int mode);
    int GetUnderline() const { return m_nUnderline; }
    void SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_crBackground; }
    void SetFont(HFONT font);
    BOOL IsHovering() const { return m_bOverControl; }
    HCURSOR GetLinkCursor() const { return m_hLinkCursor; }
    int GetTimerStarts() const { return m_timerStarts; }

    // The shell's "open" on the address; when that fails, the browser
    // registered for ".htm". Returns the result of the call that ran last
    // (above 32 is success).
    static LONG_PTR GotoURL(const char* url, int showCommand);
    // The text ReportError shows for a shell error code.
    static CString ErrorText(int code);
    void ReportError(int code);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The click: opens the address.
    virtual void OnClicked();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void PositionWindow();
    void SetDefaultCursor();
    void SelectFont(bool underlined);

    CString m_strURL;
    COLORREF m_crLinkColour;
    COLORREF m_crVisitedColour;
    COLORREF m_crHoverColour;
    COLORREF m_crBackground;
    BOOL m_bOverControl = FALSE;
    BOOL m_bVisited = FALSE;
    int m_nUnderline = -1;
    BOOL m_bAdjustToFit = TRUE;
    CFont m_UnderlineFont;
    CFont m_StdFont;
    HCURSOR m_hLinkCursor = nullptr;
    CToolTipCtrl m_ToolTip;
    int m_timerStarts = 0;
};
