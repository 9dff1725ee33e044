/*
 * Runs the system's colour chooser, with a hook that binds the chooser's window to this object
 * during WM_INITDIALOG, so that later messages pass through the message map.
 */
#include "ColorDialog.h"

#include "WinApp.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0, parent) {
    for (COLORREF& c : m_custom)
        c = RGB(255, 255, 255);
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = m_custom;
    m_cc.Flags = flags | CC_ENABLEHOOK | (initial ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_cc.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_cc.lpfnHook = HookProc;
    m_cc.lCustData = reinterpret_cast<LPARAM>(this);
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CColorDialog::HookProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return 0;
    auto* self =
        reinterpret_cast<CColorDialog*>(reinterpret_cast<CHOOSECOLORA*>(lParam)->lCustData);
    if (!self) return TRUE;
    self->SubclassWindow(hwnd);
    return self->OnInitDialog();
}

// CDialog's OnOK would call EndDialog, which only hides the window here because m_modal stays
// false; Default passes the click on, so the system's dialog closes itself.
void CColorDialog::OnOK() {
    Default();
}

void CColorDialog::OnCancel() {
    Default();
}
