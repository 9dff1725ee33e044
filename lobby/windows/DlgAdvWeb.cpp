#include "DlgAdvWeb.h"

#include "resource.h"

CDlgAdvWeb::CDlgAdvWeb(CWnd* parent) : CDialog(IDD_ADV_WEB, parent) {}

CDlgAdvWeb::~CDlgAdvWeb() = default;

void CDlgAdvWeb::SetParams(const char* address, int width, int height, int closeTime) {
    m_address = address ? address : "";
    m_width = width;
    m_height = height;
    m_closeTime = closeTime;
}

void CDlgAdvWeb::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
}
