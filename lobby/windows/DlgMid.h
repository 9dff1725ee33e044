// CDlgMid: the main window's middle pane (template 131): a skinned tab strip
// over a page area. Pages are child windows of the pane, one per tab; the
// pane owns them from AddPage until their tab closes.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"
#include "Font.h"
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

    CSkinTabCtrl& GetTabCtrl() { return m_tabs; }
    CRect GetPageRect() const { return m_pageRect; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    LRESULT OnTabMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LayOut(int cx, int cy);

    CSkinTabCtrl m_tabs;
    TabPageMap m_pages;
    CFont m_font;
    CRect m_pageRect;
    CBackBuffer m_back;
    int m_initialised = 0;
};
