#include "DlgWeb.h"

#include "PaintDC.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDlgWeb, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWeb::CDlgWeb(CWnd* parent) : CDialog(IDD_WEB, parent) {}

CDlgWeb::~CDlgWeb() = default;

BOOL CDlgWeb::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgWeb::Navigate(const char* address) {
    m_address = address ? address : "";
    if (m_hWnd) Invalidate();
}

BOOL CDlgWeb::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgWeb::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(60, 60, 60));
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    CRect text = client;
    text.DeflateRect(6, 6);
    dc.DrawText(m_address, &text, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

BOOL CDlgWeb::OnEraseBkgnd(CDC*) {
    return TRUE;
}
