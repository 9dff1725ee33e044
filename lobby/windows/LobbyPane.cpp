/*
 * Paints a pane's skinned background into an off-screen picture and then copies it to the window
 * in one step, which avoids flicker.
 */
#include "LobbyPane.h"

#include "MyVeskGameApp.h"
#include "PaintDC.h"

BEGIN_MESSAGE_MAP(CLobbyPane, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLobbyPane::CLobbyPane(UINT templateId, int frameKind)
    : CDialog(templateId, nullptr), m_frameKind(frameKind) {}

void CLobbyPane::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&client, skin.GetBkColor(1));
    skin.DrawFrame(&back, client, m_frameKind);
    // The logo goes on after the frame, which would otherwise cover it.
    if (m_frameKind == 2) skin.DrawLogo(&back, 0, 0);
    m_back.Present(dc, dc.m_ps.rcPaint);
}

// TRUE tells Windows that the background is done, so it is not cleared before OnPaint.
BOOL CLobbyPane::OnEraseBkgnd(CDC*) {
    return TRUE;
}
