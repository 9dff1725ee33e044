#include "DlgAliLogin.h"

#include "CaptionDrag.h"
#include "LobbyData.h"
#include "NLogin.h"
#include "ServerAddressBook.h"
#include "SkinPicture.h"
#include "SystemSeam.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
#include <shellapi.h>
// clang-format on

#include <cctype>
#include <memory>
#include <string>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kStatusColour = 0xF3FF61;
const COLORREF kGlowColour = 0x344A09;

// Text of the store's settings: time4 "1" asks the login to choose a server.
void SetTime4(const char* value) {
    CLobbyData* store = CLobbyData::Instance();
    store->m_timeText[3] = value;
    systemseam::WriteIniValue(store->m_configFile, "SYSTEM", "time4", value);
}

} // namespace

// The updater is told what to update, never the web text the lobby was
// started with (it holds the credential).
const char* const CDlgAliLogin::kUpdaterArgument = "Tovarin";

ModalBox CDlgAliLogin::s_modalBox = nullptr;

BEGIN_MESSAGE_MAP(CDlgAliLogin, CDialog)
ON_BN_CLICKED(IDOK, &CDlgAliLogin::OnLogin)
ON_BN_CLICKED(IDCANCEL, &CDlgAliLogin::OnCancelButton)
ON_MESSAGE(WM_USER + 1, &CDlgAliLogin::OnLoadersDone)
ON_MESSAGE(CNLogin::kNewVersionMessage, &CDlgAliLogin::OnNewVersion)
ON_MESSAGE(CNLogin::kStatusMessage, &CDlgAliLogin::OnStatusText)
ON_MESSAGE(3032, &CDlgAliLogin::OnIgnored)
ON_MESSAGE(7154, &CDlgAliLogin::OnIgnored)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
LOOM_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDownDrag)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgAliLogin::CDlgAliLogin(CWnd* parent)
    : CDialog(IDD, parent), m_programFolder(systemseam::ProgramFolder().c_str()),
      m_login(new CNLogin) {}

CDlgAliLogin::~CDlgAliLogin() {
    delete m_login;
    for (Gdiplus::Image** image : {&m_exitStrip, &m_frameOne, &m_frameTwo}) {
        delete *image;
        *image = nullptr;
    }
}

void CDlgAliLogin::SetParams(const char* userName, const char* credential, const char* skinFile,
                             const char* commandLine) {
    m_userName = userName;
    m_credential = credential;
    m_skinFile = skinFile;
    m_commandLine = commandLine;
}

void CDlgAliLogin::SetModalBox(ModalBox box) {
    s_modalBox = box;
}

int CDlgAliLogin::Box(const char* text, const char* caption) {
    if (s_modalBox) return s_modalBox(text, caption, 0);
    return ::MessageBoxA(m_hWnd, text, caption, MB_OK);
}

bool CDlgAliLogin::LoadSkin() {
    const std::string path = m_skinFile.GetString();
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    const std::string folder = path.substr(0, path.find_last_of('\\') + 1);
    // Each key names a file below the skin's folder; an empty one stops here.
    auto read = [&](const char* key, std::string& file) {
        char name[512] = {};
        ::GetPrivateProfileStringA("login_dlg", key, "", name, sizeof name, path.c_str());
        file = folder + name;
        return name[0] != '\0';
    };
    std::string file;
    if (!read("ali_login_bk", file) || !m_background.ReloadFromFile(file.c_str())) return false;
    if (!read("ali_login_exit", file) || !(m_exitStrip = skinpicture::Load(file.c_str())))
        return false;
    if (!read("ali_login_l1", file) || !(m_frameOne = skinpicture::Load(file.c_str())))
        return false;
    if (!read("ali_login_l2", file) || !(m_frameTwo = skinpicture::Load(file.c_str())))
        return false;
    return true;
}

BOOL CDlgAliLogin::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!LoadSkin()) {
        ::MessageBoxA(m_hWnd, "载入资源失败,请重新下载客户端!", "错误", MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const int width = m_background.GetBitmapWidth();
    const int height = m_background.GetBitmapHeight();
    MoveWindow(0, 0, width, height, FALSE);
    SetWindowRgn(m_background.CreateRegion(kMagenta), TRUE);
    // The strip holds the button's four states side by side.
    // The button stays unbound: its WM_DRAWITEM comes here.
    ::MoveWindow(::GetDlgItem(m_hWnd, IDCANCEL), 247, 117, skinpicture::Width(m_exitStrip) / 4,
                 skinpicture::Height(m_exitStrip), FALSE);

    m_loading.Init(m_hWnd);
    m_login->m_owner = m_hWnd;
    m_loadersDone = false;
    SetTimer(kLoaderTimer, 150);
    SetTimer(kAnimationTimer, 500);
    PostMessage(CNLogin::kStatusMessage, 0,
                reinterpret_cast<LPARAM>(new std::string("初始化中。。。")));
    return TRUE;
}

LRESULT CDlgAliLogin::OnStatusText(WPARAM, LPARAM text) {
    std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(text));
    if (line) {
        m_status = line->c_str();
        Invalidate(TRUE);
    }
    return 0;
}

LRESULT CDlgAliLogin::OnIgnored(WPARAM, LPARAM) {
    return 0;
}

LRESULT CDlgAliLogin::OnLoadersDone(WPARAM ok, LPARAM text) {
    // A second report of the loaders (a step that timed out and finished
    // later) must not start the login again, nor one the server refused.
    if (m_loadersDone || m_loadersFailed) return 0;
    if (ok == 1) {
        m_loadersDone = true;
        SetTimer(kLoginDelayTimer, 500);
        return 0;
    }
    // One failure, one box: set before the box, whose message loop may
    // bring another report.
    m_loadersFailed = true;
    const char* error = reinterpret_cast<const char*>(text);
    if (!error || !*error) {
        EndDialog(IDCANCEL);
        return 0;
    }
    CString message;
    message.Format("很抱歉,出现以下意外:%s", error);
    Box(message, "错误");
    return 0;
}

void CDlgAliLogin::OnLogin() {
    std::string name = m_userName.GetString();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CLobbyData* store = CLobbyData::Instance();
    {
        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
        store->m_userName = name;
        // The page hands the credential over in its final form.
        store->m_digest = m_credential.GetString();
    }
    store->m_netType = 0;
    SetTime4("1");
    StartLogin();
}

void CDlgAliLogin::StartLogin() {
    ServerAddressBook::Instance()->LoadUpdaterConfig();
    m_loginRunning = true;
    m_login->Begin(1);
}

void CDlgAliLogin::OnTimer(UINT_PTR id) {
    switch (id) {
    case kLoaderTimer:
        // Once a step has failed its time-out must not report it again.
        if (!m_loadersDone && !m_loadersFailed)
            m_loading.OnTimer(static_cast<int>(kLoaderTimer));
        else if (m_loginRunning)
            PollLogin();
        break;
    case kAnimationTimer:
        if (m_animation == kFrameOne)
            m_animation = kFrameTwo;
        else if (m_animation != kStopped)
            m_animation = kFrameOne;
        Invalidate(FALSE);
        break;
    case kLoginDelayTimer:
        KillTimer(kLoginDelayTimer);
        OnLogin();
        break;
    default:
        CDialog::OnTimer(id);
    }
}

void CDlgAliLogin::PollLogin() {
    switch (m_login->GetState()) {
    case CNLogin::kLost:
    case CNLogin::kRefused:
    case CNLogin::kAbandoned:
    case 7:
    case CNLogin::kFailed:
        ResetAfterFailure();
        break;
    case CNLogin::kLoggedIn:
        SetTime4("0");
        m_loginRunning = false;
        EndDialog(IDOK);
        break;
    case CNLogin::kNewVersion:
        if (m_versionHandled) break;
        m_versionHandled = true;
        ResetAfterFailure();
        UpdateWindow();
        Box("当前客户的版本过低!\r\n 将为您更新为最新版本...", "提示");
        StartUpdater("Updater\\Updater.exe");
        EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
}

LRESULT CDlgAliLogin::OnNewVersion(WPARAM, LPARAM) {
    if (m_versionHandled) return 0;
    m_versionHandled = true;
    // The file tested is the file started.
    const CString updater = m_programFolder + "Updater.exe";
    if (::GetFileAttributesA(updater) != INVALID_FILE_ATTRIBUTES) {
        StartUpdater("Updater.exe");
    } else {
        char program[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string name = program;
        name = name.substr(name.find_last_of('\\') + 1);
        ::MessageBoxA(m_hWnd, "缺少更新主程序Updater.exe，请登陆官方网站重新下载客户端!",
                      name.substr(0, name.find_last_of('.')).c_str(), MB_OK);
    }
    EndDialog(IDCANCEL);
    return 0;
}

void CDlgAliLogin::StartUpdater(const char* program) {
    const CString path = m_programFolder + program;
    ::ShellExecuteA(m_hWnd, "open", path, kUpdaterArgument, m_programFolder, SW_HIDE);
}

void CDlgAliLogin::ResetAfterFailure() {
    m_loginRunning = false;
    KillTimer(kAnimationTimer);
    m_animation = kStopped;
    Invalidate(FALSE);
}

void CDlgAliLogin::OnCancelButton() {
    KillTimer(kLoaderTimer);
    m_login->SignalEvent();
    EndDialog(IDCANCEL);
}

void CDlgAliLogin::OnDestroy() {
    KillTimer(kLoaderTimer);
    m_login->SetState(CNLogin::kAbandoned);
    // The destructor waits for the login's thread.
    delete m_login;
    m_login = nullptr;
    CDialog::OnDestroy();
}

BOOL CDlgAliLogin::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgAliLogin::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    if (m_background.m_loaded) {
        const CRect whole(0, 0, m_background.GetBitmapWidth(), m_background.GetBitmapHeight());
        m_background.Draw(&back, 0, 0, &whole, kMagenta, TRUE);
    }
    Gdiplus::Image* frame = m_animation == kFrameOne ? m_frameOne : m_frameTwo;
    skinpicture::DrawSlice(back.GetSafeHdc(), frame, 30, 77, 0, skinpicture::Width(frame),
                           skinpicture::Height(frame));
    if (!m_status.IsEmpty()) {
        // "宋体" 12 with a one-pixel glow around the letters.
        HFONT font =
            ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        HGDIOBJ previous = back.SelectObject(font);
        back.SetBkMode(TRANSPARENT);
        CRect r(34, 121, client.right, 121 + 16);
        back.SetTextColor(kGlowColour);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                CRect shifted(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
                back.DrawText(m_status, &shifted, DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        back.SetTextColor(kStatusColour);
        back.DrawText(m_status, &r, DT_SINGLELINE | DT_NOPREFIX);
        back.SelectObject(previous);
        ::DeleteObject(font);
    }
    m_back.Present(dc, client);
}

void CDlgAliLogin::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id != IDCANCEL) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    // Cells of the strip: normal, hover, pressed, disabled.
    const int cell = skinpicture::Width(m_exitStrip) / 4;
    int index = 0;
    if (item->itemState & ODS_DISABLED)
        index = 3;
    else if (item->itemState & ODS_SELECTED)
        index = 2;
    skinpicture::DrawButton(*this, m_background, *item, m_exitStrip, index * cell);
}

void CDlgAliLogin::OnLButtonDownDrag(UINT, CPoint point) {
    StartCaptionDrag(*this, point);
}
