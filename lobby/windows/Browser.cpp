#include "Browser.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CBrowser, CDHtmlDialog)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CBrowser::CBrowser(CWnd* parent) : CDHtmlDialog(IDD_BROWSER, IDR_HTML_BROWSER, parent) {}

CBrowser::~CBrowser() = default;

BOOL CBrowser::Create(UINT templateId, CWnd* parent) {
    // A window that fails half-way is destroyed inside the creation: the
    // caller deletes the object then, not its destruction.
    m_ownsSelf = false;
    if (!CDHtmlDialog::Create(templateId, parent)) return FALSE;
    m_ownsSelf = true;
    return TRUE;
}

BOOL CBrowser::OnInitDialog() {
    SetHostFlags(kHostFlags);
    return CDHtmlDialog::OnInitDialog();
}

void CBrowser::OnCancel() {
    Navigate("about:blank");
    m_closed = 1;
    DestroyWindow();
}

void CBrowser::PostNcDestroy() {
    CDHtmlDialog::PostNcDestroy();
    if (m_ownsSelf) delete this;
}

void CBrowser::OnRButtonDown(UINT, CPoint) {}
void CBrowser::OnRButtonUp(UINT, CPoint) {}
