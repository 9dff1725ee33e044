#include "DlgMid.h"

#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDlgMid, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMid::CDlgMid() : CDialog(IDD_MID, nullptr) {}

CDlgMid::~CDlgMid() = default;

BOOL CDlgMid::OnInitDialog() {
    CDialog::OnInitDialog();
    m_initialised = 1;
    return TRUE;
}

void CDlgMid::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (m_initialised) Invalidate(FALSE);
}

BOOL CDlgMid::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgMid::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&client, skin.GetBkColor(1));
    skin.DrawFrame(&back, client, 3);
    m_back.Present(dc, dc.m_ps.rcPaint);
}
