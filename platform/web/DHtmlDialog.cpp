/*
 * Keeps a browser stretched over a dialog's client area and turns its events into overridable
 * handlers. OnInitDialog makes the browser while the dialog is being created, Create then checks
 * that it exists, and OnSize keeps its size in step. Events enter through the CBrowserHost
 * overrides, which pass their arguments on unchanged.
 */
#include "DHtmlDialog.h"

#include "WinApp.h"

#include <string>

// clang-format off
BEGIN_MESSAGE_MAP(CDHtmlDialog, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

CDHtmlDialog::CDHtmlDialog(UINT templateId, UINT htmlResId, CWnd* parent)
    : CDialog(templateId, parent), m_nHtmlResID(htmlResId) {}

BOOL CDHtmlDialog::Create(UINT templateId, CWnd* parent) {
    if (!CDialog::Create(templateId, parent)) return FALSE;
    // OnInitDialog returns TRUE even when CreateBrowser failed, so the failure is only noticed
    // here.
    if (!GetBrowserWindow()) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CDHtmlDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    if (CreateBrowser(m_hWnd, client, 0, WS_VISIBLE) && m_nHtmlResID) {
        char module[MAX_PATH * 2];
        DWORD n = ::GetModuleFileNameA(AfxGetResourceHandle(), module, sizeof module);
        if (n && n < sizeof module) {
            std::string address =
                "res://" + std::string(module, n) + "/" + std::to_string(m_nHtmlResID);
            Navigate(address.c_str());
        }
    }
    return TRUE;
}

void CDHtmlDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A size message can come before the browser exists.
    if (HWND browser = GetBrowserWindow()) ::MoveWindow(browser, 0, 0, cx, cy, TRUE);
}

void CDHtmlDialog::BeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                   const std::string& postData, const char* headers, BOOL* cancel) {
    OnBeforeNavigate2(url, flags, targetFrame, postData, headers, cancel);
}
void CDHtmlDialog::NavigateComplete2(const char* url) {
    OnNavigateComplete(url);
}
void CDHtmlDialog::DocumentComplete(const char* url) {
    OnDocumentComplete(url);
}
void CDHtmlDialog::NavigateError(const char* url, const char* targetFrame, DWORD status,
                                 BOOL* cancel) {
    OnNavigateError(url, targetFrame, status, cancel);
}

void CDHtmlDialog::OnBeforeNavigate2(const char* url, DWORD, const char*, const std::string&,
                                     const char*, BOOL*) {
    OnBeforeNavigate(url);
}
void CDHtmlDialog::OnBeforeNavigate(const char*) {}
void CDHtmlDialog::OnNavigateComplete(const char*) {}
void CDHtmlDialog::OnDocumentComplete(const char*) {}
void CDHtmlDialog::OnNavigateError(const char*, const char*, DWORD, BOOL*) {}
