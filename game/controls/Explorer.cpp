/*
 * A dialog that hosts a web page and filters its input. Messages pass through PreTranslateMessage
 * before dispatch, where some are dropped, while the navigation callbacks run the base class first
 * and then do this class's own step.
 */
#include "Explorer.h"

// clang-format off
BEGIN_MESSAGE_MAP(CExplorer, CDHtmlDialog)
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CExplorer::CExplorer(CWnd* parent) : CDHtmlDialog(IDD, IDH, parent) {}

CExplorer::~CExplorer() = default;

BOOL CExplorer::Create(UINT templateId, CWnd* parent) {
    return CDHtmlDialog::Create(templateId, parent);
}

BOOL CExplorer::PreTranslateMessage(MSG* msg) {
    // TRUE marks a message as handled, so it is never dispatched. Other keys break out of the
    // switch and reach the base class.
    switch (msg->message) {
    case WM_KEYDOWN:
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) return TRUE;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return TRUE;
    }
    return CDHtmlDialog::PreTranslateMessage(msg);
}

void CExplorer::OnNavigateComplete(const char* url) {
    CDHtmlDialog::OnNavigateComplete(url);
    CDHtmlDialog::OnBeforeNavigate(url);
}

void CExplorer::OnDocumentComplete(const char* url) {
    CDHtmlDialog::OnDocumentComplete(url);
    m_documentComplete = true;
}

void CExplorer::OnRButtonDown(UINT, CPoint) {}

void CExplorer::OnRButtonUp(UINT, CPoint) {}

// TRUE claims the background is already erased, so Windows does not paint it.
BOOL CExplorer::OnEraseBkgnd(CDC*) {
    return TRUE;
}
