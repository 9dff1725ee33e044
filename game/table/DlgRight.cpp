#include "DlgRight.h"

#include "CxImage.h"
#include "ImageRegion.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgRight, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CDlgRight::CDlgRight(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgRight::~CDlgRight() = default;

void CDlgRight::SetImages(CxImage* background, CxImage* peopleCount, CxImage* peopleCount2) {
    m_pBackground = background;
    m_pPeopleCount = peopleCount;
    m_pPeopleCount2 = peopleCount2;
}

BOOL CDlgRight::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pBackground && m_pBackground->IsValid()) {
        SetWindowPos(nullptr, 0, 0, static_cast<int>(m_pBackground->GetWidth()),
                     static_cast<int>(m_pBackground->GetHeight()),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        HRGN region = CreateRegionFromImage(m_pBackground);
        if (region) SetWindowRgn(region, TRUE); // the window takes it over
    }
    return TRUE;
}

BOOL CDlgRight::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgRight::OnPaint() {
    CPaintDC dc(this);
    if (m_pBackground) m_pBackground->Draw(dc, 0, 0);
}
