/*
 * Moves the system colour dialog once its own initialisation is done, so SetPosition has to be
 * called before the dialog is shown.
 */
#include "ExColorDlg.h"

CExColorDlg::CExColorDlg(COLORREF initial, DWORD flags, CWnd* parent)
    : CColorDialog(initial, flags, parent) {}

void CExColorDlg::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

BOOL CExColorDlg::OnInitDialog() {
    const BOOL result = CColorDialog::OnInitDialog();
    if (m_x > 0 && m_y > 0) {
        CRect client;
        GetClientRect(&client);
        MoveWindow(m_x, m_y, client.Width(), client.Height() + 25);
    }
    return result;
}
