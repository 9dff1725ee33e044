// CSkinTabCtrl: the middle pane's row of skinned tabs. Tabs overlap by 17
// pixels, the selected one drawn last; a left click selects, a double click
// or the context menu's "关闭" closes. The owner (the parent given to Create)
// hears of every selection and closing through kTabMessage:
//   wParam kTabSelected, lParam id  that tab has become selected;
//   wParam kTabClosed,   lParam id  that tab has been closed.
// kTabMessage sent to the strip itself with kTabCloseRequest and an id asks
// it to close that tab. Ids count up from 0 and are never reused.
//
// Before closing it asks its host (ISkinTabHost): a tab whose room still
// runs the game client stays, with a notice, unless the game server was
// reported lost; the main web page's tab never closes.
//
// Threads: the user-interface thread; the tab list is guarded by the strip's
// own lock.
#pragma once

#include "BackBuffer.h"
#include "CirSecLock.h"
#include "Font.h"
#include "Geometry.h"
#include "Wnd.h"

#include <vector>

class CMyBitmap;
class CSkinTabCtrlBtn;
class ISkinTabHost;

class CSkinTabCtrl : public CWnd, public CCirSecLock {
public:
    static constexpr UINT kTabMessage = 35351;
    static constexpr WPARAM kTabSelected = 0;
    static constexpr WPARAM kTabClosed = 1;
    static constexpr WPARAM kTabCloseRequest = 100;
    static constexpr UINT kControlId = 0xE900;
    static constexpr UINT kMenuId = 144;
    static constexpr UINT kCloseCommand = 32772;

    CSkinTabCtrl();
    ~CSkinTabCtrl() override;

    // 1 when the strip was made (a visible child of parent, which becomes its
    // owner), else 0.
    int Create(const RECT& rect, CWnd* parent, CFont* font);
    void SetHost(ISkinTabHost* host) { m_host = host; }

    // Both must be given, else 0 and the old ones stay. For tabs added later.
    int SetImages(CMyBitmap* selected, CMyBitmap* normal);
    void SetTextColor(COLORREF colour) { m_selectedTextColor = colour; }
    void SetNormalTextColor(COLORREF colour) { m_normalTextColor = colour; }
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }
    void SetTitle(const char* text) { m_title = text; }
    void ShowTitle(int show) { m_showTitle = show; }
    const CString& GetTitle() const { return m_title; }
    int IsTitleShown() const { return m_showTitle; }

    // A tab at the next place; its id, or -1.
    int AddTab(const char* caption);
    CSkinTabCtrlBtn* AddButton(const CRect& rect, const char* caption);
    int Select(int id);
    int GetSelectedId();
    int SetButtonText(int id, const char* text);
    CSkinTabCtrlBtn* HitTest(CPoint point);
    int CloseTab(int id);
    void RemoveAll();

    // For the tests and the owner: the tabs in display order.
    int GetTabCount();
    CRect GetTabRect(int id);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnCloseCommand();
    LRESULT OnTabMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static CRect FirstTabRect() { return CRect(-14, 0, 81, 27); }
    CSkinTabCtrlBtn* Find(int id, size_t* index = nullptr);
    CSkinTabCtrlBtn* Selected();
    void MakeSelected(CSkinTabCtrlBtn* button);
    void LayOut();
    void PostToOwner(WPARAM what, int id);

    HWND m_owner = nullptr;
    ISkinTabHost* m_host = nullptr;
    CFont* m_font = nullptr;
    CFont m_boldFont;
    CMyBitmap* m_selectedBitmap = nullptr;
    CMyBitmap* m_normalBitmap = nullptr;
    COLORREF m_selectedTextColor = RGB(255, 255, 255);
    COLORREF m_normalTextColor = RGB(255, 255, 255);
    COLORREF m_bkColor = RGB(255, 255, 255);
    CString m_title;
    int m_showTitle = 0;
    COLORREF m_titleColor = RGB(39, 145, 0);
    std::vector<CSkinTabCtrlBtn*> m_buttons;
    int m_lastId = -1;
    CRect m_nextRect = FirstTabRect();
    CBackBuffer m_back;
};
