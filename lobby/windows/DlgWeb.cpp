/*
 * Sets the page's host flags before the base class runs its own set-up.
 */
#include "DlgWeb.h"

#include "resource.h"

CDlgWeb::CDlgWeb(CWnd* parent) : CDHtmlDialog(IDD_WEB, IDR_HTML_WEB, parent) {}

CDlgWeb::~CDlgWeb() = default;

BOOL CDlgWeb::OnInitDialog() {
    SetHostFlags(kHostFlags);
    return CDHtmlDialog::OnInitDialog();
}
