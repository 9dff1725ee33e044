// clang-format off
#include "DlgCartoon.h"
#include <gdiplus.h>
// clang-format on

#include "PaintDC.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(DlgCartoon, CDialog)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_LOBBY_WAIT, &DlgCartoon::OnWaitCommand)
END_MESSAGE_MAP()

DlgCartoon::DlgCartoon(CWnd* parent) : CDialog(IDD_CARTOON, parent) {}

void DlgCartoon::SetAnimation(int frames, int interval, Gdiplus::Image* strip) {
    m_frames = frames > 0 ? frames : 1;
    m_interval = interval;
    m_current = 0;
    m_strip = strip;
    m_frameWidth = strip ? static_cast<int>(strip->GetWidth()) / m_frames : 0;
}

BOOL DlgCartoon::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(1, m_interval);
    m_shown = 1;
    SetTimer(2, 10000);
    return TRUE;
}

void DlgCartoon::OnTimer(UINT_PTR id) {
    if (id == 1) {
        m_current = (m_current + 1) % m_frames;
        Invalidate(FALSE);
    } else if (id == 2) {
        if (m_commandTarget) ::PostMessageA(m_commandTarget, WM_LOBBY_COMMAND, 2, kRepeatEntry);
    } else if (id == 3) {
        KillTimer(3);
        if (m_commandTarget) ::PostMessageA(m_commandTarget, WM_LOBBY_COMMAND, 8, 0);
    }
}

LRESULT DlgCartoon::OnWaitCommand(WPARAM wParam, LPARAM) {
    if (wParam == 2) {
        KillTimer(2);
        SetTimer(3, 20000);
    }
    return 0;
}

void DlgCartoon::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (m_shown) Invalidate(TRUE);
}

BOOL DlgCartoon::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void DlgCartoon::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, m_background);
    if (m_strip && m_frameWidth > 0) {
        const int height = static_cast<int>(m_strip->GetHeight());
        Gdiplus::Graphics graphics(back.GetSafeHdc());
        graphics.DrawImage(m_strip,
                           Gdiplus::Rect((client.Width() - m_frameWidth) / 2,
                                         (client.Height() - height) / 2, m_frameWidth, height),
                           m_current * m_frameWidth, 0, m_frameWidth, height, Gdiplus::UnitPixel);
    }
    m_back.Present(dc, dc.m_ps.rcPaint);
}
