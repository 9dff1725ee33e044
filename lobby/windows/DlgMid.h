// CDlgMid: the main window's middle pane (template 131): a skinned tab strip
// over a page area between two columns of hide buttons, which fold the main
// window's left and right panes away and back. Pages are child windows of
// the pane, one per tab; the pane owns them from AddPage until their tab
// closes. Choosing the room page's tab shows the right pane and hides the
// left one; choosing another tab turns that round.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"
#include "Font.h"
#include "PaneSwitches.h"
#include "PngButton1.h"
#include "SkinTabCtrl.h"
#include "TabPageMap.h"

class CDlgMid : public CDialog {
public:
    CDlgMid();
    ~CDlgMid() override;

    // The new tab's id, or -1 for a null window. The pane takes the window.
    int AddPage(const char* title, CWnd* window);
    CWnd* GetPage(int id);
    // 1 when the tab was selected now, 0 when it already was or is unknown.
    int ActivatePage(int id);
    void ClosePage(int id);
    void SetPageTitle(int id, const char* title);
    // 1: the right pane's buttons come into use (the room page); 0: hidden.
    void SetRightPaneButtons(int flag);
    // The main window's pane switches (none: the tabs switch no panes).
    void SetPaneSwitches(IPaneSwitches* switches) { m_switches = switches; }

    CSkinTabCtrl& GetTabCtrl() { return m_tabs; }
    CRect GetPageRect() const { return m_pageRect; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    LRESULT OnTabMessage(WPARAM wParam, LPARAM lParam);
    void OnHideLeft();
    void OnShowLeft();
    void OnShowRight();
    void OnHideRight();
    DECLARE_MESSAGE_MAP()

private:
    void LayOut(int cx, int cy);
    // Shows the first button of the pair and hides the second.
    void Swap(CPngButton1& shown, CPngButton1& hidden);

    CSkinTabCtrl m_tabs;
    TabPageMap m_pages;
    CFont m_font;
    CRect m_pageRect;
    int m_rightButtons = 0;
    CSize m_buttonSize;
    CPngButton1 m_hideLeft, m_showLeft, m_showRight, m_hideRight;
    IPaneSwitches* m_switches = nullptr;
    CBackBuffer m_back;
    int m_initialised = 0;
};
