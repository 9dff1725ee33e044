#include "DlgDownload.h"

#include "CaptionDrag.h"
#include "InfoZip.h"
#include "SkinPicture.h"
#include "SystemSeam.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <memory>
#include <string>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// The caption of the unzip library's error boxes: the program's name.
CString ProgramName() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of('\\') + 1);
    return CString(name.substr(0, name.find_last_of('.')).c_str());
}

} // namespace

CDlgDownload::BoxSender CDlgDownload::s_boxSender = nullptr;

BEGIN_MESSAGE_MAP(CDlgDownload, CDialog)
ON_BN_CLICKED(IDCANCEL, &CDlgDownload::OnCancelButton)
ON_MESSAGE(CMyHttpDownloader::kNotifyMessage, &CDlgDownload::OnDownloadMessage)
ON_MESSAGE(CInfoZip::kZipErrorMessage, &CDlgDownload::OnZipError)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DRAWITEM()
LOOM_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDownDrag)
END_MESSAGE_MAP()

CDlgDownload::CDlgDownload(CWnd* parent)
    : CDialog(IDD, parent), m_programFolder(systemseam::ProgramFolder().c_str()) {}

CDlgDownload::~CDlgDownload() {
    for (Gdiplus::Image** image : {&m_progressImage, &m_cancelDown, &m_cancelOn, &m_cancelUp}) {
        delete *image;
        *image = nullptr;
    }
}

void CDlgDownload::SetParams(const char* host, int port, const char* appName, int unzip) {
    m_host = host;
    m_port = port;
    m_appName = appName;
    m_unzip = unzip;
}

void CDlgDownload::SetBoxSender(BoxSender sender) {
    s_boxSender = sender;
}

void CDlgDownload::LoadSkin() {
    const CString skinFile = m_programFolder + "Skin\\Style1\\Skin.ini";
    auto read = [&](const char* key) {
        char name[512] = {};
        ::GetPrivateProfileStringA("update", key, "", name, sizeof name, skinFile);
        return m_programFolder + name;
    };
    // A missing file leaves the picture empty.
    auto image = [&](const char* key) { return skinpicture::Load(read(key)); };
    m_background.ReloadFromFile(read("dlg_bk"));
    m_progressImage = image("dlg_pro");
    m_cancelDown = image("btn_c_down");
    m_cancelOn = image("btn_c_on");
    m_cancelUp = image("btn_c_up");
}

BOOL CDlgDownload::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadSkin();
    m_downloader.SetNotifyWindow(m_hWnd, m_unzip);
    // The buttons stay unbound: the cancel button's WM_DRAWITEM comes here.
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);

    const int width = m_background.m_loaded ? m_background.GetBitmapWidth() : 320;
    const int height = m_background.m_loaded ? m_background.GetBitmapHeight() : 175;
    if (m_background.m_loaded) SetWindowRgn(m_background.CreateRegion(kMagenta), TRUE);
    SetTimer(kStartTimer, 500);
    ::ShowWindow(ok, SW_HIDE);
    CRect button;
    ::GetWindowRect(cancel, &button);
    if (m_cancelUp) {
        button.right = button.left + skinpicture::Width(m_cancelUp);
        button.bottom = button.top + skinpicture::Height(m_cancelUp);
    }
    ::MoveWindow(cancel, 207, 147, button.Width(), button.Height(), FALSE);
    // On the screen's work area, whoever owns the dialog.
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    MoveWindow(work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height, FALSE);
    return TRUE;
}

void CDlgDownload::OnTimer(UINT_PTR id) {
    switch (id) {
    case kStartTimer:
        KillTimer(kStartTimer);
        m_downloader.Start(m_host, m_port, m_appName, m_programFolder);
        m_meter.StartClock(::GetTickCount());
        break;
    case kRepaintTimer:
        Invalidate(FALSE);
        break;
    case kCancelTimer:
        KillTimer(kCancelTimer);
        EndDialog(IDCANCEL);
        break;
    default:
        CDialog::OnTimer(id);
    }
}

void CDlgDownload::SetStatus(const CString& text) {
    m_status = text;
    Invalidate(FALSE);
}

void CDlgDownload::ShowBox(const CString& text, const char* caption) {
    if (s_boxSender) s_boxSender(text, caption);
}

void CDlgDownload::Finish(const char* format, int value, const char* caption, int result) {
    KillTimer(kRepaintTimer);
    CString text;
    text.Format(format, value);
    SetStatus(text);
    ShowBox(text, caption);
    EndDialog(result);
}

LRESULT CDlgDownload::OnDownloadMessage(WPARAM code, LPARAM value) {
    if (m_cancelled || IsEnded()) return 0;
    CString text;
    switch (code) {
    case 1:
        m_meter.SetTotal(static_cast<int>(value), ::GetTickCount());
        SetTimer(kRepaintTimer, 500);
        text.Format("已得到文件大小:%d", static_cast<int>(value));
        SetStatus(text);
        break;
    case 2:
        m_meter.SetReceived(static_cast<int>(value));
        SetStatus("下载文件中...");
        break;
    case 3:
        Finish("下载完成,总大小:%d", static_cast<int>(value), "提示", IDOK);
        break;
    case 4:
        Finish("下载失败，错误代码:%d", static_cast<int>(value), "错误", IDCANCEL);
        break;
    case 5:
        SetStatus("正在连接....");
        UpdateWindow();
        break;
    case 6:
        if (value == 1) {
            SetStatus("连接成功,等待回应...");
        } else {
            ShowBox("连接更新服务器失败!", "错误");
            EndDialog(IDCANCEL);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDlgDownload::OnZipError(WPARAM, LPARAM text) {
    std::unique_ptr<std::string> message(reinterpret_cast<std::string*>(text));
    if (message && !m_cancelled) ShowBox(message->c_str(), ProgramName());
    return 0;
}

void CDlgDownload::OnCancelButton() {
    if (m_cancelled) return;
    m_cancelled = true;
    KillTimer(kRepaintTimer);
    KillTimer(kStartTimer);
    m_downloader.Cancel();
    // The dialog stays a second, without blocking its thread.
    SetTimer(kCancelTimer, kCancelDelay);
}

BOOL CDlgDownload::OnEraseBkgnd(CDC* dc) {
    if (m_background.GetSafeHandle()) return TRUE;
    return CDialog::OnEraseBkgnd(dc);
}

void CDlgDownload::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_meter.Sample(::GetTickCount());
    CDC& back = m_back.Prepare(dc, client.Size());
    Paint(back);
    m_back.Present(dc, client);
}

void CDlgDownload::Paint(CDC& dc) {
    if (m_background.m_loaded) {
        const CRect whole(0, 0, m_background.GetBitmapWidth(), m_background.GetBitmapHeight());
        m_background.Draw(&dc, 0, 0, &whole, kMagenta, TRUE);
    }
    const int percent = m_meter.Percent();
    if (percent > 0 && m_progressImage) {
        const int width = skinpicture::Width(m_progressImage) * percent / 100;
        skinpicture::DrawSlice(dc.GetSafeHdc(), m_progressImage, 5, 4, 0, width,
                               skinpicture::Height(m_progressImage));
    }

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ previous = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(kWhite);
    dc.SetBkMode(TRANSPARENT);
    CString text;
    auto line = [&](const CString& s, int left, int top, int right, int bottom) {
        CRect r(left, top, right, bottom);
        dc.DrawText(s, &r, DT_SINGLELINE);
    };
    text.Format("%d%%", percent);
    line(text, 167, 75, 267, 95);
    text.Format("%s模块", m_appName.GetString());
    line(text, 73, 101, 309, 119);
    // Hundredths of a KB/S from whole numbers: the same text on every build.
    const int hundredths =
        static_cast<int>((static_cast<long long>(m_meter.BytesLastSecond()) * 100 + 512) / 1024);
    text.Format("%d.%02d KB/S", hundredths / 100, hundredths % 100);
    line(text, 73, 124, 136, 139);
    text.Format("%d秒", m_meter.RemainingSeconds());
    line(text, 200, 124, 309, 143);
    line(m_status, 16, 145, 187, 165);
    if (previous) dc.SelectObject(previous);
}

void CDlgDownload::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id == IDCANCEL) {
        DrawCancelButton(item);
        return;
    }
    CDialog::OnDrawItem(id, item);
}

void CDlgDownload::DrawCancelButton(LPDRAWITEMSTRUCT item) {
    Gdiplus::Image* image = m_cancelUp;
    if (item->itemState & (ODS_SELECTED | ODS_DISABLED)) image = m_cancelDown;
    skinpicture::DrawButton(*this, m_background, *item, image, 0);
}

void CDlgDownload::OnLButtonDownDrag(UINT flags, CPoint point) {
    StartCaptionDrag(*this, point);
}
