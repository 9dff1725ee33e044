/*
 * Fills a child window with a browser and hands its events to virtual handlers that do nothing by
 * default. Create makes the window first, since the browser needs it as parent, and destroys it
 * again if the browser fails. The CBrowserHost overrides forward their arguments unchanged, and
 * OnSize fits the browser to the new client area.
 */
#include "HtmlView.h"

// clang-format off
BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

BOOL CHtmlView::Create(const char*, const char* windowName, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id) {
    if (!CWnd::Create(nullptr, windowName, style | WS_CHILD, rect, parent, id)) return FALSE;
    RECT client;
    GetClientRect(&client);
    if (!CreateBrowser(m_hWnd, client, 0, WS_VISIBLE)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CHtmlView::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The window can be sized during its own creation, before CreateBrowser has run, so having no
    // browser yet is normal here.
    if (HWND browser = GetBrowserWindow()) ::MoveWindow(browser, 0, 0, cx, cy, TRUE);
}

void CHtmlView::BeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                const std::string& postData, const char* headers, BOOL* cancel) {
    OnBeforeNavigate2(url, flags, targetFrame, postData, headers, cancel);
}
void CHtmlView::NavigateComplete2(const char* url) {
    OnNavigateComplete2(url);
}
void CHtmlView::DocumentComplete(const char* url) {
    OnDocumentComplete(url);
}
void CHtmlView::NavigateError(const char* url, const char* targetFrame, DWORD status,
                              BOOL* cancel) {
    OnNavigateError(url, targetFrame, status, cancel);
}

void CHtmlView::OnBeforeNavigate2(const char*, DWORD, const char*, const std::string&, const char*,
                                  BOOL*) {}
void CHtmlView::OnNavigateComplete2(const char*) {}
void CHtmlView::OnDocumentComplete(const char*) {}
void CHtmlView::OnNavigateError(const char*, const char*, DWORD, BOOL*) {}
