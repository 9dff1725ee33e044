// CHyperLink: the lobby's web link, a static text bound to a dialog's
// control. It shows the link, visited and hover colours, underlines itself
// while the mouse is over it (or always, or never), shows the hand cursor
// and a tooltip with the address, and on a click either opens the address
// (mode 0) or posts kClickMessage (0, control id) to its parent (mode 1).
//
// Threads: the user-interface thread.
#pragma once

#include "Font.h"
#include "Static.h"
#include "ToolTipCtrl.h"

class CHyperLink : public CStatic {
public:
    static constexpr UINT kClickMessage = 3032;
    static constexpr UINT_PTR kHoverTimer = 100;

    CHyperLink();
    ~CHyperLink() override;

    void SetURL(const char* address);
    CString GetURL() const { return m_url; }
    // A hover colour of -1 (0xFFFFFFFF) is the system highlight colour.
    void SetColours(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    void SetVisited(int visited);
    int GetVisited() const { return m_visited; }
    // 1 always underlined, 0 never, -1 while the mouse is over the link.
    void SetUnderline(int mode);
    int GetUnderline() const { return m_underline; }
    void SetMode(int mode) { m_mode = mode; }
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }
    void SetFont(CFont* font);
    void SetAutoSize(int autoSize) { m_autoSize = autoSize; }
    int IsHovering() const { return m_hover; }
    HCURSOR GetCursor() const { return m_cursor; }

    // The shell's result (above 32 is success).
    HINSTANCE GotoURL(const char* address, int showCommand);
    void ReportError(int code);
    void PositionWindow();
    void SetDefaultCursor();
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlType);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnClicked();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF HoverColour() const;

    CString m_url;
    COLORREF m_linkColor = RGB(0, 0, 255);
    COLORREF m_visitedColor = RGB(85, 26, 139);
    COLORREF m_hoverColor = RGB(255, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_hover = 0;
    int m_visited = 0;
    int m_underline = -1;
    int m_autoSize = 1;
    int m_mode = 0;
    CFont m_plainFont;
    CFont m_underlineFont;
    HCURSOR m_cursor = nullptr;
    CToolTipCtrl m_toolTip;
};
