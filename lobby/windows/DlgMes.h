// CDlgMes: the lobby's skinned modal message box (template 146): the text,
// wrapped at 48 bytes, beside the skin's box picture, an optional link part
// ("message$link text,address$") below it, OK or OK and Cancel, and an
// optional countdown that closes the box with OK.
//
// Threads: the user-interface thread; one DoModal per object.
#pragma once

#include "BackBuffer.h"
#include "DSkinWin.h"
#include "Dialog.h"
#include "HyperLink2.h"
#include "PngButton1.h"

#include <memory>
#include <string>

namespace Gdiplus {
class Bitmap;
}

class CDlgMes : public CDialog {
public:
    static const int kWrapWidth = 48;

    explicit CDlgMes(CWnd* parent = nullptr);
    ~CDlgMes() override;

    void SetCountdown(int mode, int seconds);
    void SetButtons(int style);
    // Wraps the text; with link mode 1 and a text that splits, keeps the
    // link apart (else the link mode becomes 0).
    void SetMessage(const char* text, const char* caption, int linkMode);

    // Centre in the desktop work area instead of the screen.
    int m_workArea = 0;

    const CString& GetDisplayText() const { return m_displayText; }
    const CString& GetLinkAddress() const { return m_linkAddress; }
    int GetLinkMode() const { return m_linkMode; }
    // The link's window (null without a link).
    HWND GetLinkWindow() const { return m_link.GetSafeHwnd(); }

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
    LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetRoundRegion(int width, int height);
    void ShowCountdown();

    CDSkinWin m_skinWin;
    int m_linkMode = 0;
    int m_seconds = -1;
    int m_countdownMode = 0;
    int m_initialised = 0;
    int m_buttonStyle = 0;
    CString m_displayText, m_caption, m_linkText, m_linkAddress;
    // The display text as one picture.
    std::unique_ptr<Gdiplus::Bitmap> m_textImage;
    CPngButton1 m_ok, m_cancel;
    CHyperLink2 m_link;
    CBackBuffer m_back;
};
