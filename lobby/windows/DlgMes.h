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
#include "Font.h"

#include <string>

// Message 6702 from a link control: wParam 0, lParam a heap CString address
// that the receiver deletes.
const UINT WM_LOBBY_LINK_CLICKED = 6702;

class CDlgMes : public CDialog {
public:
    static const int kWrapWidth = 48;
    static const UINT kLinkId = 1021;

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

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    void OnLinkStatic();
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
    CSize m_textSize{0, 0};
    CFont m_textFont;
    CFont m_linkFont;
    CBackBuffer m_back;
    HWND m_link = nullptr;
};
