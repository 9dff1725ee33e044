// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

// clang-format off
#include "DlgLogin.h"
#include <gdiplus.h>
// clang-format on

#include "BoxText.h"
#include "WebAddress.h"
#include "LobbyData.h"
#include "LoginInput.h"
#include "LoginTicket.h"
#include "MyVeskGameApp.h"
#include "NLogin.h"
#include "PaintDC.h"
#include "ServerAddressBook.h"
#include "SystemSeam.h"
#include "resource.h"

#include <shellapi.h>

namespace {

// Runs the login window: it waits for the loaders, checks the name and password, starts a login
// and ends with IDOK once that succeeds. The status timer drives it, showing the loaders' progress
// first and polling m_login while m_loginRunning is set. The start button is disabled until the
// loaders report success and again while a login runs. A second window, m_top, lies over the upper
// part. Both hold the same slide state (0 tucked under, 1 moving, 2 pulled out), and this window
// follows when m_top reports a new position.
const COLORREF kLoginFill = 0x0BD06F;
const UINT WM_LOADERS_DONE = WM_USER + 1;
const UINT WM_NEW_VERSION = WM_USER + 2;
const UINT WM_STATUS_TEXT = 0x1BF3;
const UINT WM_LINK_CLICK = 3032;
const UINT_PTR kPullTimer = 0;
const UINT_PTR kTuckTimer = 2;

CMyVeskGameApp& App() {
    return *CMyVeskGameApp::Get();
}

// The buffer starts empty, so a missing control reads as an empty text; longer texts are cut at
// 255 bytes.
CString ItemText(HWND dialog, int id) {
    char text[256] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLogin, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_LOADERS_DONE, &CDlgLogin::OnLoadersDone)
ON_MESSAGE(WM_NEW_VERSION, &CDlgLogin::OnNewVersion)
ON_MESSAGE(WM_LINK_CLICK, &CDlgLogin::OnLinkClicked)
ON_MESSAGE(WM_LOGIN_NOTICE, &CDlgLogin::OnNoticeForward)
ON_MESSAGE(WM_STATUS_TEXT, &CDlgLogin::OnStatusText)
ON_MESSAGE(WM_LOGIN_SLIDE, &CDlgLogin::OnSlide)
END_MESSAGE_MAP()

CDlgLogin::CDlgLogin() : CDialog(IDD_LOGIN, nullptr), m_top(nullptr), m_login(new CNLogin) {}

CDlgLogin::~CDlgLogin() {
    // OnDestroy has already deleted the login and cleared the pointer if the window existed; this
    // frees it for a dialog that was never shown.
    delete m_login;
}

BOOL CDlgLogin::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = App().m_skin;
    // The two links tell this window of a click (3032 with their id).
    struct {
        CHyperLink* link;
        int id;
        const char* text;
    } links[] = {{&m_register, IDC_LINK_REGISTER, "注册成为新用户"},
                 {&m_findPass, IDC_LINK_FINDPASS, "找回密码"}};
    for (auto& l : links) {
        l.link->SubclassDlgItem(l.id, this);
        // This is the label to show, not an address. OnLinkClicked picks the address from the
        // configuration by the link's id.
        l.link->SetURL(l.text);
        l.link->SetMode(1);
        l.link->SetBkColor(kLoginFill);
        l.link->SetUnderline(1);
        l.link->SetColours(0xFF3C3C, 0xFF0000, 0xFF0000);
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_USER, EM_LIMITTEXT, 128, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_PASS, EM_LIMITTEXT, 128, 0);
    SetWindowText("Tovarin");

    const CRect info = skin.GetLoginInfoRect();
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_STATUS), info.left, info.top, info.Width(), info.Height(),
                 FALSE);
    struct {
        CPngButton1* button;
        int id;
        Gdiplus::Image* normal;
        Gdiplus::Image* hover;
        int x, y;
    } buttons[] = {{&m_start, IDOK, skin.GetStartPng1(), skin.GetStartPng2(), skin.GetStartBtnX(),
                    skin.GetStartBtnY()},
                   {&m_exit, IDCANCEL, skin.GetExitPng1(), skin.GetExitPng2(), skin.GetExitBtnX(),
                    skin.GetExitBtnY()}};
    for (auto& b : buttons) {
        b.button->SubclassDlgItem(b.id, this);
        b.button->SetWindowPos(nullptr, b.x, b.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        b.button->SetImages(b.normal, b.hover, b.normal, b.normal);
        b.button->SetFillColor(kLoginFill);
    }
    // OnLoadersDone enables it again when loading has succeeded.
    m_start.EnableWindow(FALSE);

    // With a background picture the window takes its size, the edits move to the skin's places and
    // their limit drops from 128 to 64. Without one the template's layout stays.
    if (CMyBitmap* background = skin.GetLoginBk()) {
        SetWindowPos(nullptr, 0, 0, background->GetBitmapWidth(), background->GetBitmapHeight(),
                     SWP_NOZORDER);
        // Magenta pixels are cut out of the window's shape. The system owns the region once it is
        // set, so it is not deleted here.
        if (HRGN region = background->CreateRegion(RGB(255, 0, 255))) SetWindowRgn(region, FALSE);
        const CRect user = skin.GetUserEditRect();
        const CRect pass = skin.GetPassEditRect();
        ::MoveWindow(::GetDlgItem(m_hWnd, IDC_USER), user.left, user.top, user.Width(),
                     user.Height(), FALSE);
        ::MoveWindow(::GetDlgItem(m_hWnd, IDC_PASS), pass.left, pass.top, pass.Width(),
                     pass.Height(), FALSE);
        ::SendDlgItemMessageA(m_hWnd, IDC_USER, EM_LIMITTEXT, 64, 0);
        ::SendDlgItemMessageA(m_hWnd, IDC_PASS, EM_LIMITTEXT, 64, 0);
    }
    // Kept as a member because OnCtlColor hands it out whenever an edit is drawn.
    m_editBrush.CreateSolidBrush(skin.GetEditBkColor());

    m_statusShownOnce = 0;
    SetTimer(kStatusTimer, 150);
    // Cleared before loading starts, since OnLoadersDone ignores reports while it is set.
    m_loadersDone = false;
    m_loading.Init(m_hWnd);

    // A remembered name puts the focus on the password, otherwise it goes to the name. Returning
    // FALSE at the end keeps this choice.
    const CString remembered = skin.GetUserName();
    if (!remembered.IsEmpty()) {
        ::SetDlgItemTextA(m_hWnd, IDC_USER, remembered);
        ::CheckDlgButton(m_hWnd, IDC_REMEMBER, BST_CHECKED);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_PASS));
    } else {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_USER));
    }
    m_login->m_owner = m_hWnd;

    CenterWindow();
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, window.left, window.top + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(&window);

    m_top.Create(IDD_LOGIN_TOP, this);
    CRect top;
    m_top.GetWindowRect(&top);
    // The top window's lower edge lies 110 pixels below this window's top. With this window at y =
    // 200 and a top window 300 high, the latter goes to y = 10 and ends at 310.
    m_top.SetWindowPos(nullptr, window.left, window.top + 110 - top.Height(), window.Width(),
                       top.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_top.ShowWindow(SW_SHOW);
    m_top.m_follow = 1;

    for (int id = IDC_LINE_AUTO; id <= IDC_LINE_WANGTONG; ++id)
        ::CheckDlgButton(m_hWnd, id, BST_UNCHECKED);
    // A result of 0 means no radio button fits the saved choice, and all stay unchecked.
    if (const int radio = logininput::RadioForSvrSelect(App().m_config.svrSelect))
        ::CheckDlgButton(m_hWnd, radio, BST_CHECKED);
    return FALSE;
}

void CDlgLogin::SetStatus(const CString& text) {
    // The timer calls this every 150 ms; an unchanged text must not cause a repaint.
    if (text == m_status) return;
    m_status = text;
    HWND status = ::GetDlgItem(m_hWnd, IDC_STATUS);
    ::SetWindowTextA(status, text);
    // The label is drawn transparent over this window's picture, so the area behind it is
    // repainted too. Otherwise the old text would show through the new one.
    RECT r;
    ::GetWindowRect(status, &r);
    ScreenToClient(&r);
    ::RedrawWindow(m_hWnd, &r, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgLogin::OnTimer(UINT_PTR id) {
    if (id == kStatusTimer) {
        // Each status tick serves one of three phases: loading, a running login, or idle. The
        // restacking is done in all of them.
        KeepTopAbove();
        if (!m_loadersDone && !m_loadersFailed) {
            // Once a step has failed its time-out must not report it again.
            m_loading.OnTimer(CLoadingBase::kTimerId);
            const char* text = m_loading.GetCurrentStatusText();
            SetStatus(CString(text ? text : "") + boxtext::NextDots(m_dots).c_str());
        } else if (m_loginRunning) {
            // The login is tested again after the poll because OnDestroy sets the pointer to null.
            PollLogin();
            if (m_login) SetStatus(m_login->GetStatusText());
        } else if (!m_statusShownOnce) {
            // The loaders' final text is shown once, without dots. Later idle ticks leave the line
            // alone, so the last text of a failed login can stay readable.
            m_statusShownOnce = 1;
            const char* text = m_loading.GetCurrentStatusText();
            SetStatus(text ? text : "");
        }
        return;
    }
    CRect login, top;
    GetWindowRect(&login);
    m_top.GetWindowRect(&top);
    if (id == kPullTimer) {
        // Moves down 10 pixels per tick until this window's top meets the other's lower edge. From
        // an overlap of 110 that takes 11 moves, and the next tick stops the timer.
        if (login.top < top.bottom) {
            SetWindowPos(nullptr, login.left, login.top + 10, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            KillTimer(kPullTimer);
            m_slideState = m_top.m_slideState = 2;
        }
    } else if (id == kTuckTimer) {
        // The way back: 11 moves of 10 pixels restore the overlap of 110, the first value on this
        // path above 109.
        if (top.bottom - login.top > 109) {
            KillTimer(kTuckTimer);
            m_slideState = m_top.m_slideState = 0;
        } else {
            SetWindowPos(nullptr, login.left, login.top - 10, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

LRESULT CDlgLogin::OnSlide(WPARAM wParam, LPARAM lParam) {
    if (wParam == 1) {
        // A request toggles between the two resting states. During a move it is ignored, so the
        // two timers cannot pull against each other.
        if (m_slideState == 0)
            SetTimer(kPullTimer, 20);
        else if (m_slideState == 2)
            SetTimer(kTuckTimer, 20);
        else
            return 0;
        m_slideState = m_top.m_slideState = 1;
        return 0;
    }
    // The top window's new place, in a heap block that is freed below. With y = 100 and a height
    // of 300, this window goes to 290 when tucked under and to 400 when pulled out; during a slide
    // it does not follow.
    auto* position = reinterpret_cast<TopPosition*>(lParam);
    if (wParam == 0 && position) {
        CRect top;
        m_top.GetWindowRect(&top);
        if (m_slideState == 0)
            SetWindowPos(nullptr, position->x, position->y + top.Height() - 110, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else if (m_slideState == 2)
            SetWindowPos(nullptr, position->x, position->y + top.Height(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    delete position;
    return 0;
}

LRESULT CDlgLogin::OnLoadersDone(WPARAM wParam, LPARAM lParam) {
    // The loaders may report again (a step that timed out and finished
    // later): once they are done, a login may be running and nothing of
    // this changes any more.
    if (m_loadersDone || m_loadersFailed) return 0;
    const char* text = reinterpret_cast<const char*>(lParam);
    if (wParam == 1) {
        // Done before the notice's box, which runs a message loop of its own.
        m_loadersDone = true;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
        // A result of 0 means that the notice takes the place of the login.
        if (!ShowNotice(text)) EndDialog(IDCANCEL);
        return 0;
    }
    // One failure, one box: set before the box, whose message loop may
    // bring another report.
    m_loadersFailed = true;
    // With a reason, the box is shown and the window stays, its start button still disabled.
    // Without one the dialog ends at once.
    if (text && *text) {
        CString message;
        message.Format("很抱歉,出现以下意外:%s", text);
        App().ModalMessageBox(message, "错误", 0);
    } else {
        EndDialog(IDCANCEL);
    }
    return 0;
}

// Returns 1 when the login may go on and 0 when the dialog should end. No text counts as no
// notice.
int CDlgLogin::ShowNotice(const char* text) {
    if (!text) return 1;
    const logininput::Notice notice = logininput::ReadNotice(text);
    // Kind 1 is text alone, kind 2 a page alone, and kinds 3 and 4 have both. The text travels in
    // a heap string because the message is posted; it belongs to the receiver.
    if (notice.kind == 1 || notice.kind == 3 || notice.kind == 4)
        m_top.PostMessage(WM_LOGIN_NOTICE, 0,
                          reinterpret_cast<LPARAM>(new CString(notice.text.c_str())));
    // The address comes from the notice server: only web addresses open.
    if ((notice.kind >= 2 && notice.kind <= 4) && IsWebAddress(notice.address))
        App().OpenBrowserWindow(notice.address.c_str(), 0, 0, notice.width, notice.height, this);
    if (notice.exclusive != 1) return 1;
    // An exclusive notice ends the login for every kind but 2.
    if (notice.kind != 2) return 0;
    // For an exclusive page the dialog keeps running but withdraws: it leaves the taskbar as a
    // tool window and is given zero width and height in place.
    const LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    CRect window;
    GetWindowRect(&window);
    ::SetWindowPos(m_hWnd, HWND_TOP, window.left, window.top, 0, 0, SWP_NOACTIVATE);
    return 1;
}

void CDlgLogin::OnOK() {
    // Enter and the start button both come here. The base handler is not called, as the dialog
    // must stay open until the login has an outcome.
    OnLogin();
}

void CDlgLogin::OnLogin() {
    const CString name = ItemText(m_hWnd, IDC_USER);
    const CString pass = ItemText(m_hWnd, IDC_PASS);
    std::string stored;
    // The refused cases return before anything is stored, so the user can correct the input and
    // press start again.
    switch (logininput::CheckInput(name.Str(), pass.Str(), stored)) {
    case logininput::kBadName:
        m_top.SetFocus();
        App().ModalMessageBox("请输入正确格式的用户名!", "提示", 0);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_USER));
        return;
    case logininput::kIncomplete:
        App().ModalMessageBox("请输入完整的用户名和密码!", "消息", 0);
        return;
    case logininput::kOk:
        break;
    }
    CLobbyData* store = CLobbyData::Instance();
    {
        // Name and digest change under one lock, so a reader that takes it cannot pair a new name
        // with an old digest. The store gets the digest, not the password itself.
        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
        store->m_userName = stored;
        store->m_digest = CredentialDigest(pass.Str(), LoginSalt());
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);

    CSkinRes& skin = App().m_skin;
    // An unchecked box saves an empty name, which clears the one remembered earlier.
    skin.SaveUserName(::IsDlgButtonChecked(m_hWnd, IDC_REMEMBER) == BST_CHECKED ? name : "");

    for (int id = IDC_LINE_AUTO; id <= IDC_LINE_WANGTONG; ++id) {
        // The first checked line counts and ends the loop. If ServerLineFor has no answer for it,
        // the saved choice is left as it was.
        if (::IsDlgButtonChecked(m_hWnd, id) != BST_CHECKED) continue;
        logininput::ServerLine line{"", 0, false};
        if (!logininput::ServerLineFor(id, store->m_netType, line)) break;
        const std::string config = App().ConfigPath();
        systemseam::WriteIniValue(config, "SYSTEM", "SvrSelect", line.svrSelect);
        // Keeps the running configuration equal to the file; the text "2" becomes the number 2.
        // OnInitDialog selects the radio button from this value.
        App().m_config.svrSelect = line.svrSelect[0] - '0';
        store->m_netType = line.netType;
        // The same mark goes to the configuration, the store and the file. PollLogin sets the
        // file's entry back to "0" after a successful login.
        App().m_config.system[6] = "1";
        store->m_timeText[3] = "1";
        systemseam::WriteIniValue(config, "SYSTEM", "time4", "1");
        if (line.setTime4Number) store->m_timeValue[3] = 1;
        break;
    }
    StartLogin();
}

void CDlgLogin::StartLogin() {
    // Loaded before Begin, so that the login starts with the address book filled from the
    // configuration.
    ServerAddressBook::Instance()->LoadUpdaterConfig();
    // From now on the status timer polls the login.
    m_loginRunning = true;
    m_login->Begin(1);
}

void CDlgLogin::PollLogin() {
    if (!m_login) return;
    // Called from the status timer. Failures reopen the form for another try; states not listed
    // here just wait for the next tick.
    switch (m_login->GetState()) {
    case CNLogin::kLost:
    case CNLogin::kRefused:
    case CNLogin::kAbandoned:
    case 7:
    case CNLogin::kFailed:
        ResetForRetry();
        break;
    case CNLogin::kLoggedIn:
        systemseam::WriteIniValue(App().ConfigPath(), "SYSTEM", "time4", "0");
        m_loginRunning = false;
        EndDialog(IDOK);
        break;
    case CNLogin::kNewVersion:
        // Stops the polling first, so that a timer tick during the update does not come back here.
        ResetForRetry();
        if (m_updaterHandled) break;
        // Shared with OnNewVersion: whichever notices the new version first handles it, and the
        // other does nothing.
        m_updaterHandled = true;
        Invalidate();
        App().UpdateOldClient();
        EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
}

// The name stays in its field, but the password must be typed again.
void CDlgLogin::ResetForRetry() {
    m_loginRunning = false;
    ::SetDlgItemTextA(m_hWnd, IDC_PASS, "");
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_USER), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PASS), TRUE);
}

LRESULT CDlgLogin::OnNewVersion(WPARAM, LPARAM) {
    if (m_updaterHandled) return 0;
    m_updaterHandled = true;
    // Whether the updater starts or the box reports it missing, the dialog ends with IDCANCEL.
    if (CMyVeskGameApp::FileExists((App().ProgramFolder() + "Updater.exe").c_str()))
        App().StartUpdater();
    else
        ::MessageBoxA(nullptr, "缺少更新主程序Updater.exe，请登陆官方网站重新下载客户端!",
                      "Tovarin", MB_OK);
    EndDialog(IDCANCEL);
    return 0;
}

void CDlgLogin::OnCancel() {
    // The login is signalled before the dialog ends; OnDestroy then marks it abandoned and deletes
    // it.
    if (m_login) m_login->SignalEvent();
    EndDialog(IDCANCEL);
}

void CDlgLogin::OnDestroy() {
    // The timer goes first, so no tick polls a deleted login. Clearing the pointer afterwards
    // keeps the destructor from deleting it twice.
    KillTimer(kStatusTimer);
    if (m_login) {
        m_login->SetState(CNLogin::kAbandoned);
        delete m_login;
        m_login = nullptr;
    }
    CDialog::OnDestroy();
}

void CDlgLogin::OnPaint() {
    // Constructed even when there is no picture: it validates the window, and without that
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CMyBitmap* background = App().m_skin.GetLoginBk();
    if (!background) return;
    RECT source{0, 0, background->GetBitmapWidth(), background->GetBitmapHeight()};
    background->Draw(&dc, 0, 0, &source, RGB(255, 0, 255), TRUE);
}

BOOL CDlgLogin::OnEraseBkgnd(CDC*) {
    // OnPaint draws the background picture itself; erasing before it would flicker.
    return TRUE;
}

HBRUSH CDlgLogin::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    CSkinRes& skin = App().m_skin;
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // The edits are recognised by id before the control type is looked at, because a disabled edit
    // asks for its colours as a static control.
    if (id == IDC_USER || id == IDC_PASS) {
        dc->SetTextColor(skin.GetEditTextColor());
        dc->SetBkColor(skin.GetEditBkColor());
        return m_editBrush;
    }
    if (ctlType != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, ctlType);
    // Transparent text and an empty brush let the background picture show behind the labels.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(skin.GetLoginTextColor());
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CDlgLogin::OnLButtonDown(UINT, CPoint) {
    if (m_slideState == 1) return;
    ::ReleaseCapture();
    // A press here counts as one on the top window's caption, so that window is dragged and this
    // one follows through OnSlide. During a slide the timers own the position, and the press is
    // ignored.
    m_top.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

LRESULT CDlgLogin::OnLinkClicked(WPARAM wParam, LPARAM lParam) {
    // The links post their id in lParam (wParam 0); an id in wParam counts too.
    const WPARAM id = wParam ? wParam : static_cast<WPARAM>(lParam);
    const LobbyConfig& config = App().m_config;
    const std::string* address = id == IDC_LINK_REGISTER   ? &config.regWeb
                                 : id == IDC_LINK_FINDPASS ? &config.findPassWeb
                                                           : nullptr;
    // An id that belongs to neither link leaves the address null, and nothing opens.
    if (address)
        ::ShellExecuteA(nullptr, "open", address->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

void CDlgLogin::KeepTopAbove() {
    // The top window covers this one's upper part; activation may have
    // raised this one over it.
    HWND top = m_top.GetSafeHwnd();
    if (!top || !::IsWindowVisible(top) || !IsWindowVisible()) return;
    // Walks up the stacking order from this window. If the top window is already above, nothing is
    // moved, which spares a restacking on every status tick.
    for (HWND above = ::GetWindow(m_hWnd, GW_HWNDPREV); above;
         above = ::GetWindow(above, GW_HWNDPREV))
        if (above == top) return;
    ::SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CDlgLogin::OnNoticeForward(WPARAM wParam, LPARAM lParam) {
    // The notice string in lParam passes on unopened, and its ownership goes with it.
    m_top.PostMessage(WM_LOGIN_NOTICE, wParam, lParam);
    return 0;
}

LRESULT CDlgLogin::OnStatusText(WPARAM wParam, LPARAM lParam) {
    // With wParam 0 the message hands over a heap string, which is freed here without being shown;
    // the status line is filled by the timer.
    if (wParam == 0 && lParam) delete reinterpret_cast<std::string*>(lParam);
    return 0;
}
