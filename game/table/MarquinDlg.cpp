#include "MarquinDlg.h"

#include "CxImage.h"
#include "DlgRight.h"
#include "GameContext.h"
#include "ImageSet.h"
#include "TableStatusRecord.h"
#include "WinApp.h"
#include "ReslutDlg.h"
#include "ControlHost.h"
#include "qtzWickbox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

const char CMarquinDlg::kTitle[] = "Vesk斗地主";
const char CMarquinDlg::kLobbyTitle[] = "游戏大厅";

const int CMarquinDlg::kButtonIds[kButtonCount] = {
    1000, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1039, 1001, 1016, 1047, 1002, 1003,
    1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1078, 1079, 1086};

namespace {

const char kMissingFilesText[] = "安装目录下可能缺少了文件,强烈建议您重新安装!";
const char kMissingPing[] = "错误:\n打开config.ini文件时缺少了ping字段,\n强烈建议您重新安装!";
const char kMissingTime1[] = "错误:\n打开config.ini文件时缺少了time1字段,\n强烈建议您重新安装!";
const char kMissingTime2[] = "错误:\n打开config.ini文件时缺少了time2字段,\n强烈建议您重新安装!";
const char kMissingSoundOn[] = "错误:\n打开config.ini文件时缺少了soundon字段,\n强烈建议您重新安装!";
const char kMissingAdvUrl[] = "错误:\n打开config.ini文件时缺少了advulr字段,\n强烈建议您重新安装!";

const char kButtonFolder[] = "qtz\\image\\button\\";
const char kDeskFolder[] = "qtz\\image\\desk\\";

// A picture of the window; one that cannot be loaded (missing or unreadable)
// throws, which ends the set-up with the reinstall text.
CxImage* LoadImage(const char* folder, const char* name, DWORD format) {
    std::unique_ptr<CxImage> image(new CxImage((std::string(folder) + name).c_str(), format));
    if (!image->IsValid()) throw std::runtime_error(std::string("no picture ") + name);
    return image.release();
}

int Width(CImageSet* set, int slot) {
    CxImage* image = set ? set->Image(slot) : nullptr;
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int Height(CImageSet* set, int slot) {
    CxImage* image = set ? set->Image(slot) : nullptr;
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

// One button's pictures in the image table: normal, hover, pressed, region.
struct ButtonImages {
    int id;
    int normal, hover, pressed, region;
    bool clearCaption;
};

const ButtonImages kButtonImages[] = {
    {1000, 237, 238, 239, 240, false}, {1004, 213, 214, 215, 216, true},
    {1005, 209, 210, 211, 212, true},  {1006, 217, 218, 219, 220, true},
    {1007, 221, 222, 223, 224, true},  {1008, 225, 226, 227, 228, true},
    {1009, 229, 230, 231, 232, true},  {1010, 233, 234, 235, 236, true},
    {1059, 241, 242, 243, 244, false}, {1060, 245, 246, 247, 248, false},
    {1065, 249, 250, 251, 252, false}, {1066, 253, 254, 255, 256, false},
    {1078, 257, 258, 259, 260, false}, {1079, 261, 262, 263, 264, false},
    {1061, 265, 266, 267, 268, false}, {1062, 269, 270, 271, 272, false},
    {1057, 294, 295, 296, 297, false}, {1039, 273, 274, 275, 277, false},
    {1016, 278, 279, 280, 281, false}, {1001, 282, 283, 284, 285, false},
    {1002, 320, 321, 322, 323, false}, {1003, 324, 325, 326, 327, false},
};

// Buttons that stay disabled and hidden after the layout until the game
// flow shows them.
const int kHiddenAfterLayout[] = {1000, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1059, 1060, 1065,
                                  1066, 1078, 1079, 1001, 1016, 1058, 1002, 1003, 1057, 1061, 1062};

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CMarquinDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CLoading::kLoadingDoneMessage, &CMarquinDlg::OnLoadingDone)
    ON_MESSAGE(CGameContext::kNetworkErrorMessage, &CMarquinDlg::OnNetworkError)
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CMarquinDlg::OnWindowPosChanged)
    ON_MESSAGE(WM_QUERYDRAGICON, &CMarquinDlg::OnQueryDragIcon)
    // ---- table logic and drawing
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_CAPTURECHANGED, &CMarquinDlg::OnCaptureChanged)
    // ----
    // ---- lobby link, result window, group pane and window plumbing
    ON_WM_COPYDATA()
    ON_MESSAGE(CReslutDlg::kResultChoiceMessage, &CMarquinDlg::OnResultDialog)
    ON_MESSAGE(WM_SYSCOMMAND, &CMarquinDlg::OnSysCommand)
    ON_BN_CLICKED(1001, &CMarquinDlg::OnLeave)
    ON_BN_CLICKED(1002, &CMarquinDlg::OnContinue)
    ON_BN_CLICKED(1003, &CMarquinDlg::OnBackToLobby)
    ON_BN_CLICKED(1047, &CMarquinDlg::OnSoundOff)
    ON_BN_CLICKED(1058, &CMarquinDlg::OnSoundOn)
    ON_BN_CLICKED(1063, &CMarquinDlg::OnCancel)
    ON_BN_CLICKED(1064, &CMarquinDlg::OnMinimize)
    ON_COMMAND_RANGE(1000, 1079, &CMarquinDlg::OnActionCommand)
    ON_EVENT(CMarquinDlg, 1054, 0x96, &CMarquinDlg::OnFlashCommand, VTS_BSTR VTS_BSTR)
    // ----
END_MESSAGE_MAP()
// clang-format on

CMarquinDlg::CMarquinDlg(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(128))), m_rightTop(0, 0),
      m_link(GetGameContext()) {
    m_playerName = GetGameContext()->m_playerId;
    CreateTable();
}

CMarquinDlg::~CMarquinDlg() {
    for (CxImage* image :
         {m_pBackground, m_pMinizUp, m_pMinizOn, m_pCloseUp, m_pCloseOn, m_pSoundUp, m_pSoundOn,
          m_pSilentUp, m_pSilentOn, m_pRightBg, m_pPeopleNum, m_pPeopleNum2})
        delete image;
    delete m_pRight;
    DestroyLinkWindows();
    // The members go next in reverse order: the buttons, then the loading
    // step, whose destructor waits for a running load.
}

CXImgButton* CMarquinDlg::Button(int id) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtonIds[i] == id) return &m_buttons[i];
    return nullptr;
}

void CMarquinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    static const int order[] = {1010, 1000, 1005, 1004, 1006, 1007, 1008, 1009, 1010,
                                1039, 1016, 1047, 1001, 1002, 1003, 1057, 1058, 1059,
                                1060, 1061, 1062, 1063, 1064, 1065, 1066, 1078, 1079};
    for (int id : order)
        DDX_Control(dx, id, *Button(id));
    DDX_Control(dx, 1085, m_combo);
    DDX_Control(dx, 1086, *Button(1086));
}

BOOL CMarquinDlg::DestroyWindow() {
    if (m_pScreenDC) {
        ::ReleaseDC(m_hWnd, m_pScreenDC->Detach());
        delete m_pScreenDC;
        m_pScreenDC = nullptr;
    }
    KillTimer(kTickTimer);
    ClearDirtyList();
    return CDialog::DestroyWindow();
}

BOOL CMarquinDlg::PreTranslateMessage(MSG* msg) {
    // The Flash player's own menu never opens over the group pane.
    if (msg->message == WM_RBUTTONDOWN && IsGroupPaneWindow(msg->hwnd)) return TRUE;
    if (msg->message == 0x036A) return TRUE;
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_F1))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

std::string CMarquinDlg::ConfigPath() const {
    return GetGameContext()->m_currentDirectory + "\\qtz\\config.ini";
}

void CMarquinDlg::ShowError(const char* text) {
    MyMessageBox(text, nullptr, 0, 0, nullptr);
}

BOOL CMarquinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    GetGameContext()->SetNotifyWindow(m_hWnd);
    SetWindowText(kTitle);

    try {
        // The desk: the client area takes the background's size exactly.
        m_pBackground = LoadImage(kDeskFolder, "bg.jpg", CXIMAGE_FORMAT_JPG);
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        MoveWindow(window.left, window.top,
                   static_cast<int>(m_pBackground->GetWidth()) + window.Width() - client.Width(),
                   static_cast<int>(m_pBackground->GetHeight()) + window.Height() - client.Height(),
                   TRUE);
        // Every picture of the window first: a missing one ends the set-up
        // before the loader starts.
        LoadWindowImages();
    } catch (...) {
        ShowError(kMissingFilesText);
        QuitTable();
        return FALSE;
    }

    GetClientRect(&m_clientRect);
    m_pScreenDC = new CDC;
    m_pScreenDC->Attach(::GetDC(m_hWnd));
    m_back.PrepareSection(*m_pScreenDC, m_clientRect.Size());

    if (!ReadSettings()) return FALSE;
    m_logic->SetPingText(std::string(m_pingText));
    m_logic->SetTimeLimits(m_time1, m_time2);
    // The loader starts once the settings are read: its report never comes
    // inside a missing setting's box, so set-up shows one box and ends the
    // table once.
    m_loading.Start(this);
    // The tick runs on the settings: it starts once they are read, so that
    // a missing setting's box has no tick behind it.
    SetTimer(kTickTimer, 25);

    PlaceWindowButtons();
    ModifyStyle(0, WS_MINIMIZEBOX);
    CreateRightPanel();
    // A match desk waits under the group pane; otherwise the sound pair
    // shows by the switch.
    if (GetGameContext()->m_vip == 0 && GetGameContext()->m_match) {
        ShowGroupPane();
    } else {
        CXImgButton* shown = Button(m_logic->m_soundOn == 1 ? 1047 : 1058);
        shown->EnableButton(TRUE);
        shown->ShowWindow(SW_SHOW);
    }
    Button(1047)->SetToolTipText("关闭音效", TRUE);
    Button(1058)->SetToolTipText("打开音效", TRUE);
    SetUpSystemMenu();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ReportToLobby();
    return TRUE;
}

void CMarquinDlg::LoadWindowImages() {
    m_pMinizUp = LoadImage(kButtonFolder, "MinizUp.bmp", CXIMAGE_FORMAT_BMP);
    m_pMinizOn = LoadImage(kButtonFolder, "MinizOn.bmp", CXIMAGE_FORMAT_BMP);
    m_pCloseUp = LoadImage(kButtonFolder, "CloseUp.bmp", CXIMAGE_FORMAT_BMP);
    m_pCloseOn = LoadImage(kButtonFolder, "CloseOn.bmp", CXIMAGE_FORMAT_BMP);
    m_pSoundUp = LoadImage(kButtonFolder, "SoundUp.png", CXIMAGE_FORMAT_PNG);
    m_pSoundOn = LoadImage(kButtonFolder, "SoundOn.png", CXIMAGE_FORMAT_PNG);
    m_pSilentUp = LoadImage(kButtonFolder, "SilentUp.png", CXIMAGE_FORMAT_PNG);
    m_pSilentOn = LoadImage(kButtonFolder, "SilentOn.png", CXIMAGE_FORMAT_PNG);
    m_pRightBg = LoadImage(kDeskFolder, "RigthBg.png", CXIMAGE_FORMAT_PNG);
    m_pPeopleNum = LoadImage(kDeskFolder, "PeopleNum.png", CXIMAGE_FORMAT_PNG);
    m_pPeopleNum2 = LoadImage(kDeskFolder, "PeopleNum2.png", CXIMAGE_FORMAT_PNG);
}

bool CMarquinDlg::ReadSettings() {
    const std::string config = ConfigPath();
    char value[512] = "";
    ::GetPrivateProfileStringA("SYSTEM", "ping", "", value, sizeof(value), config.c_str());
    if (!value[0]) {
        // The table is half built: it ends the direct way, as for the other keys.
        ShowError(kMissingPing);
        QuitTable();
        return false;
    }
    m_pingText = value;
    const int time1 =
        static_cast<int>(::GetPrivateProfileIntA("SYSTEM", "time1", -1, config.c_str()));
    if (time1 < 0) {
        ShowError(kMissingTime1);
        QuitTable();
        return false;
    }
    m_time1 = time1;
    const int time2 =
        static_cast<int>(::GetPrivateProfileIntA("SYSTEM", "time2", -1, config.c_str()));
    if (time2 < 0) {
        ShowError(kMissingTime2);
        QuitTable();
        return false;
    }
    m_time2 = time2;
    const int soundOn =
        static_cast<int>(::GetPrivateProfileIntA("SYSTEM", "soundon", -1, config.c_str()));
    if (soundOn != 0 && soundOn != 1) {
        ShowError(kMissingSoundOn);
        QuitTable();
        return false;
    }
    m_logic->SetSoundOn(soundOn);
    return true;
}

void CMarquinDlg::PlaceWindowButtons() {
    const int w = m_clientRect.Width(), h = m_clientRect.Height();
    const int closeWidth = static_cast<int>(m_pCloseUp->GetWidth());
    const int closeX = w - closeWidth - 10;
    Button(1063)->MoveWindow(closeX, 2, 0, 0, TRUE);
    Button(1064)->MoveWindow(closeX - closeWidth - 1, 2, 0, 0, TRUE);
    const int soundY = h - static_cast<int>(m_pSoundUp->GetHeight()) - 10;
    Button(1047)->MoveWindow(20, soundY, 0, 0, TRUE);
    Button(1058)->MoveWindow(20, soundY - 4, 0, 0, TRUE);
    Button(1063)->SetImages(m_pCloseUp, m_pCloseOn, m_pCloseUp, nullptr);
    Button(1064)->SetImages(m_pMinizUp, m_pMinizOn, m_pMinizUp, nullptr);
    Button(1047)->SetImages(m_pSoundUp, m_pSoundOn, m_pSoundUp, nullptr);
    Button(1058)->SetImages(m_pSilentUp, m_pSilentOn, m_pSilentUp, nullptr);
    for (int id : {1063, 1064}) {
        Button(id)->EnableButton(TRUE);
        Button(id)->ShowWindow(SW_SHOW);
    }
}

void CMarquinDlg::CreateRightPanel() {
    m_pRight = new CDlgRight(nullptr);
    m_pRight->SetImages(m_pRightBg, m_pPeopleNum, m_pPeopleNum2);
    m_pRight->Create(CDlgRight::kTemplateId, this);
    PlaceRightPanel();
    m_pRight->ShowWindow(SW_SHOW);
}

void CMarquinDlg::SetUpSystemMenu() {
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!menu) return;
    ::ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING, SC_MINIMIZE, "最小化(&N)");
    ::InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, SC_RESTORE, "还原(&R)");
}

LRESULT CMarquinDlg::OnLoadingDone(WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) {
        // The text belongs to the loading step; it is shown, never freed. The
        // table has no images: it ends the direct way.
        ShowError(reinterpret_cast<const char*>(lParam));
        QuitTable();
        return 0;
    }
    LayOutButtons();
    Button(1057)->SetToolTipText("排序", TRUE);
    Button(1016)->SetToolTipText("取消托管", TRUE);
    Button(1001)->SetToolTipText("退出游戏", TRUE);
    SetUpRightPanelControls();
    m_rightTop = CPoint(m_clientRect.Width() - Width(GetContextImageSet(), 206) - 220, 25);
    char value[512] = "";
    ::GetPrivateProfileStringA("SYSTEM", "advulr", "", value, sizeof(value), ConfigPath().c_str());
    if (!value[0]) {
        ShowError(kMissingAdvUrl);
        QuitTable();
        return 0;
    }
    m_tableLaidOut = 1;
    Invalidate(FALSE);
    return 0;
}

void CMarquinDlg::LayOutButtons() {
    CImageSet* set = GetContextImageSet();
    const int W = m_clientRect.Width(), H = m_clientRect.Height();
    const int b = Width(set, 265);
    const int s = b + b / 2;
    const int row = H - Height(set, 209) - 196;
    struct Place {
        int id, x, y;
    };
    // Auto-play and its cancel share one place at the bottom left, each
    // standing on the bottom margin by its own picture; sort follows the
    // wider of the two, so that neither covers it.
    const int autoX = Width(set, 273) + 30;
    const int sortX = autoX + std::max(Width(set, 273), Width(set, 278)) + 10;
    const int x1 = (W - 4 * b - 200) / 2;
    const int x2 = (W - 3 * b / 2 - 4 * b - 200) / 2;
    const int x3 = (W - b / 2 - 2 * b - 200) / 2;
    const int x4 = (W - Width(set, 298) - 200) / 2 - Width(set, 320) - 50 + Width(set, 298);
    const int y4 = (H - Height(set, 298)) / 2 - Height(set, 320) - 15 + Height(set, 298);
    const Place places[] = {
        {1039, autoX, H - Height(set, 273) - 10},
        {1016, autoX, H - Height(set, 278) - 10},
        {1057, sortX, H - Height(set, 294) - 10},
        {1061, -1000, -1000},
        {1062, -1000, -1000},
        {1000, (W - Width(set, 237) - 200) / 2, row},
        {1004, x1, row},
        {1005, x1 + s, row},
        {1006, x1 + 2 * s, row},
        {1007, x2, row},
        {1008, x2 + s, row},
        {1009, x2 + 2 * s, row},
        {1010, x2 + 3 * s, row},
        {1059, x3, row},
        {1065, x3, row},
        {1078, x3, row},
        {1060, x3 + s, row},
        {1066, x3 + s, row},
        {1079, x3 + s, row},
        {1003, x4, y4},
        {1002, x4 - Width(set, 320) - 5, y4},
    };
    for (const Place& p : places)
        Button(p.id)->MoveWindow(p.x, p.y, 0, 0, TRUE);
    for (const ButtonImages& bi : kButtonImages) {
        CXImgButton* button = Button(bi.id);
        button->SetImagesWithRegion(set->Image(bi.normal), set->Image(bi.hover),
                                    set->Image(bi.pressed), set->Region(bi.region), nullptr);
        if (bi.clearCaption) button->SetCaption("", -1, -1, -1);
    }
    for (int id : kHiddenAfterLayout) {
        Button(id)->EnableButton(FALSE);
        Button(id)->ShowWindow(SW_HIDE);
    }
    Button(1039)->EnableButton(TRUE);
    Button(1039)->ShowWindow(SW_HIDE);
    // Outside the group pane one sound button always shows: the one that
    // switches the sound the other way ("打开音效" while it is off).
    if (!m_pGroupPane) ShowSoundPair();
}

LRESULT CMarquinDlg::OnNetworkError(WPARAM, LPARAM) {
    GetGameContext()->ShowNetworkError();
    return 0;
}

void CMarquinDlg::PlaceRightPanel() {
    if (!m_pRight || !m_pRight->GetSafeHwnd()) return;
    CRect client, panel, window;
    GetClientRect(&client);
    m_pRight->GetWindowRect(&panel);
    GetWindowRect(&window);
    // Above the table as well: an owned window stays over its owner.
    ::SetWindowPos(m_pRight->GetSafeHwnd(), HWND_TOP,
                   window.left + client.Width() - panel.Width() - 6, window.top + 23, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CMarquinDlg::OnWindowPosChanged(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // The panel is a top-level window: it does not follow the table by itself.
    PlaceRightPanel();
    Invalidate(FALSE);
    return result;
}

LRESULT CMarquinDlg::OnQueryDragIcon(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_hIcon);
}

BOOL CMarquinDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

int CMarquinDlg::StatusKind() const {
    // Game over (state 15) arrives with the table's game state.
    return m_tableLaidOut ? kStatusLaidOut : kStatusNotLaidOut;
}

BOOL CALLBACK CMarquinDlg::SendStatusToLobby(HWND window, LPARAM table) {
    char title[256] = "";
    ::GetWindowTextA(window, title, sizeof(title));
    if (std::strcmp(title, kLobbyTitle) != 0) return TRUE;
    auto* dlg = reinterpret_cast<CMarquinDlg*>(table);
    TableStatusRecord record;
    std::memset(&record, 0, sizeof(record));
    std::strncpy(record.name, dlg->m_playerName.c_str(), sizeof(record.name) - 1);
    // Without a seat record of the player the lobby keeps its figures.
    record.money = -1.0;
    record.second = 0;
    ULONG_PTR kind = static_cast<ULONG_PTR>(dlg->StatusKind());
    if (dlg->m_hasReport) {
        // The table's own report: its kind and figures.
        std::memset(record.name, 0, sizeof(record.name));
        std::strncpy(record.name, dlg->m_report.name.c_str(), sizeof(record.name) - 1);
        record.money = dlg->m_report.money;
        record.second = dlg->m_report.second;
        kind = static_cast<ULONG_PTR>(dlg->m_report.kind);
    }
    COPYDATASTRUCT data;
    data.dwData = kind;
    data.cbData = sizeof(record);
    data.lpData = &record;
    ::SendMessageA(window, WM_COPYDATA, reinterpret_cast<WPARAM>(dlg->m_hWnd),
                   reinterpret_cast<LPARAM>(&data));
    return TRUE;
}

void CMarquinDlg::ReportToLobby() {
    ::EnumWindows(&CMarquinDlg::SendStatusToLobby, reinterpret_cast<LPARAM>(this));
}
