#include "Dialog.h"

#include "CreationScope.h"
#include "ThreadState.h"
#include "WinApp.h"

namespace {

// The dialog manager's procedure for our dialogs: every message already went
// through the framework's window procedure (the dialog is subclassed at
// creation), so everything left is the dialog manager's default.
INT_PTR CALLBACK ManagerDefaults(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

HWND PickModalOwnerWindow(CWnd* parent) {
    if (parent && parent->m_hWnd) return parent->m_hWnd;
    if (HWND active = ::GetActiveWindow()) return active;
    if (CWinApp* program = CWinApp::GetProgramApp()) {
        CWnd* main = program->m_pMainWnd;
        if (main && main->m_hWnd &&
            ::GetWindowThreadProcessId(main->m_hWnd, nullptr) == ::GetCurrentThreadId())
            return main->m_hWnd;
    }
    return nullptr;
}

// The owner is always a top-level window: disabling a child control would
// leave the rest of its window usable while the dialog runs.
HWND PickModalOwner(CWnd* parent) {
    HWND owner = PickModalOwnerWindow(parent);
    return owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

} // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return; // bound before: nothing to do
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()
// clang-format on

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(UINT templateId, HWND owner) {
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(resources, MAKEINTRESOURCEA(templateId), RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(resources, found) : nullptr;
    auto* dialogTemplate = loaded ? static_cast<LPCDLGTEMPLATEA>(::LockResource(loaded)) : nullptr;
    if (!dialogTemplate) return FALSE;
    HWND hwnd;
    {
        loom::CreationScope creation(this, dialogTemplate, owner);
        hwnd = ::CreateDialogIndirectParamA(resources, dialogTemplate, owner, ManagerDefaults,
                                            reinterpret_cast<LPARAM>(this));
    }
    return hwnd != nullptr && hwnd == m_hWnd;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;
    HWND owner = PickModalOwner(m_pParentWnd);
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);

    m_modal = true;
    m_ended = false;
    m_result = -1;
    if (CreateFromTemplate(m_templateId, owner)) {
        if (!m_ended) ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }

    // Owner first, so that activation returns to it when the dialog goes.
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    m_modal = false;
    return m_result;
}

void CDialog::RunModalLoop() {
    while (!m_ended) {
        MSG msg;
        if (!loom::PumpOneMessage(msg)) {
            loom::OnThreadIdle();
            if (!m_ended) ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            EndDialog(IDCANCEL);
            ::PostQuitMessage(static_cast<int>(msg.wParam));
        }
    }
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return FALSE;
    if (templateId) m_templateId = templateId;
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    m_ended = false;
    return CreateFromTemplate(m_templateId, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

void CDialog::EndDialog(int result) {
    if (!m_modal) {
        m_result = result;
        if (m_hWnd) ShowWindow(SW_HIDE);
        return;
    }
    if (m_ended) return; // the first answer stands
    m_ended = true;
    m_result = result;
    // Visible no more, even while a nested loop keeps the stack from
    // unwinding to this dialog's loop.
    if (m_hWnd && IsWindowVisible())
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialog::PostNcDestroy() {
    // A modal dialog whose window was destroyed under it ends its loop.
    if (m_modal && !m_ended) {
        m_ended = true;
        m_result = IDCANCEL;
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    CRect before;
    GetWindowRect(&before);
    BOOL result = OnInitDialog();
    CRect after;
    GetWindowRect(&after);
    if (m_hWnd && before.TopLeft() == after.TopLeft()) CenterWindow();
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClose() {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control && control->m_hWnd)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    // Escape is the cancel command unless the control with the focus wants
    // the key itself (a dropped-down list, a multi-line edit).
    const auto wants = [&] {
        const LRESULT code =
            ::SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        return (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
    };
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && !wants()) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return TRUE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}
