// CDlgDownload: the client download dialog. Drives the update downloader
// for one application and shows its progress: the bar, the percentage, the
// speed, the remaining time and a status line, over the "update" pictures of
// the skin. Ends with IDOK when the download is written and unpacked, with
// IDCANCEL on an error, a failed connection or the cancel button (about a
// second after the press).
//
// Errors and the final size are shown through the box sender (the lobby
// sends them to its main window); without one they are not shown. Error
// texts of the unzip library (0xA71) are shown the same way, on this
// window's thread.
//
// Threads: the user-interface thread; the downloader only posts to it.
#pragma once

// The downloader brings winsock2.h, which goes before windows.h.
#include "MyHttpDownloader.h"

#include "DownloadMeter.h"
#include "Loomframe.h"
#include "MyBitmap.h"

namespace Gdiplus {
class Image;
}

class CDlgDownload : public CDialog {
public:
    enum { IDD = 150 };
    // Shows one box and returns when it is closed.
    typedef int (*BoxSender)(const char* text, const char* caption);

    // Timers: the start, the repaint while downloading, the end after cancel.
    static const UINT_PTR kStartTimer = 1;
    static const UINT_PTR kRepaintTimer = 2;
    static const UINT_PTR kCancelTimer = 3;
    static const UINT kCancelDelay = 1000;

    explicit CDlgDownload(CWnd* parent = nullptr);
    ~CDlgDownload() override;

    void SetParams(const char* host, int port, const char* appName, int unzip);
    // The folder of the skin and of the download (ends in a backslash); the
    // program file's folder unless set.
    void SetProgramFolder(const char* folder) { m_programFolder = folder; }
    static void SetBoxSender(BoxSender sender);

    BOOL OnInitDialog() override;

    const DownloadMeter& Meter() const { return m_meter; }
    const CString& StatusText() const { return m_status; }

protected:
    void OnCancelButton();
    LRESULT OnDownloadMessage(WPARAM code, LPARAM value);
    LRESULT OnZipError(WPARAM, LPARAM text);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDownDrag(UINT flags, CPoint point);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);

    DECLARE_MESSAGE_MAP()

private:
    void LoadSkin();
    void Paint(CDC& dc);
    void SetStatus(const CString& text);
    void ShowBox(const CString& text, const char* caption);
    // The last report: the status line and a box with the text, then the end.
    void Finish(const char* format, int value, const char* caption, int result);
    void DrawCancelButton(LPDRAWITEMSTRUCT item);

    static BoxSender s_boxSender;

    CMyBitmap m_background;
    Gdiplus::Image* m_progressImage = nullptr;
    Gdiplus::Image* m_cancelDown = nullptr;
    Gdiplus::Image* m_cancelOn = nullptr;
    Gdiplus::Image* m_cancelUp = nullptr;
    CString m_appName;
    CString m_host;
    int m_port = 0;
    CMyHttpDownloader m_downloader;
    DownloadMeter m_meter;
    CString m_status;
    int m_unzip = 0;
    CString m_programFolder;
    CBackBuffer m_back;
    // After cancel the downloader's last reports are not shown.
    bool m_cancelled = false;
};
