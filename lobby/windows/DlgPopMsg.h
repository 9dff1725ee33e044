// CDlgPopMsg: a small topmost notice (template 152) that grows upward out of
// the lower right corner of the work area, shows its text as plain and
// linked pieces ("$link text,address$" marks a link), and closes itself
// after its display time (0: stays until closed). When its window is gone it
// posts 7144 (0, id) to its owner, which removes it from the list.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"
#include "ImgTextWnd.h"
#include "PngButton1.h"
#include "PopSlide.h"

#include <memory>
#include <string>
#include <vector>

// Message 7144 to the main window: wParam 1 with a heap PopupRequest to show,
// wParam 0 with the id of a notice that has closed.
const UINT WM_LOBBY_POPUP = 7144;

struct PopupRequest {
    CString text;
    CString caption;
    int displayTime = 0;
    int style = 0;
};

class CDlgPopMsg : public CDialog {
public:
    CDlgPopMsg();
    ~CDlgPopMsg() override;

    void SetContent(const char* text, const char* caption, int displayTime, int style);
    void SetMargins(int right, int bottom);
    CRect GetFinalRect() const { return m_final; }

    int m_id = 0;
    HWND m_owner = nullptr;

    // The windows that show the text's pieces, top to bottom.
    size_t GetPieceCount() const { return m_pieces.size(); }
    CTextPictureWnd* GetPiece(size_t index) const { return m_pieces[index].get(); }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    void LayoutText();
    void AddTextPiece(const std::string& text);
    void AddLinkPiece(const std::string& part);
    // Keeps a piece that was made and moves the layout cursor down.
    void KeepPiece(std::unique_ptr<CTextPictureWnd> piece, BOOL made, int advance);

    int m_fontSize = 14;
    int m_style = 0;
    CString m_text, m_caption;
    std::vector<std::unique_ptr<CTextPictureWnd>> m_pieces;
    int m_left = 10;
    int m_cursor = 0;
    CRect m_work;
    CRect m_final;
    CRect m_current;
    int m_width = 0, m_height = 0;
    int m_displayTime = 60000;
    int m_rightMargin = 5, m_bottomMargin = 5;
    PopSlide m_slide;
    CImgTextWnd m_title;
    CPngButton1 m_close;
    CBackBuffer m_back;
};
