#include "Browser.h"

#include "PaintDC.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBrowser, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CBrowser::CBrowser(CWnd* parent) : CDialog(IDD_BROWSER, parent) {}

CBrowser::~CBrowser() = default;

BOOL CBrowser::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CBrowser::Navigate(const char* address) {
    m_address = address ? address : "";
    if (m_hWnd) Invalidate();
}

void CBrowser::OnCancel() {
    Navigate("about:blank");
    m_closed = 1;
    DestroyWindow();
}

void CBrowser::PostNcDestroy() {
    delete this;
}

void CBrowser::OnRButtonDown(UINT, CPoint) {}
void CBrowser::OnRButtonUp(UINT, CPoint) {}

void CBrowser::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    CRect text = client;
    text.DeflateRect(6, 6);
    dc.DrawText(m_address, &text, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

BOOL CBrowser::OnEraseBkgnd(CDC*) {
    return TRUE;
}
