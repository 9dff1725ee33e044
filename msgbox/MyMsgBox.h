// CMyMsgBox: the skinned message box (dialog template 1000).
//
// Made on the stack by MyMessageBox and run with DoModal: the constructor
// splits the text into lines; OnInitDialog loads the skin, measures the
// lines and lays the box out (size, shape, buttons, countdown); painting
// draws the skin and the text into a back buffer and copies it once.
//
// The box owns its window (CDialog) and its 14 skin bitmaps; its five
// buttons are bound to the template's buttons through DDX_Control.
//
// One box is current per thread (Current/SetCurrent): the box a new box on
// the same thread replaces is hidden and answers by itself a second later
// (HideAndClose).
//
// Threads: everything on the thread that runs the box.
#pragma once

#include "BmpButton.h"
#include "Loomframe.h"

#include <memory>

class CMyMsgBox : public CDialog {
public:
    CMyMsgBox(const char* text, const char* caption, UINT type, int timeoutSeconds, CWnd* parent);
    ~CMyMsgBox() override;

    // The box current on the calling thread, or null.
    static CMyMsgBox* Current();
    static void SetCurrent(CMyMsgBox* box);

    // Hides the box and makes it answer by itself one second later.
    void HideAndClose();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    static constexpr UINT_PTR kCountdownTimer = 0x247EAC67;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnYes();
    void OnNo();
    void OnRetry();
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    // Skin slots, in the order of the skin table.
    enum Slot {
        kButtonNormal,
        kButtonHover,
        kButtonPressed,
        kIcon,
        kCornerTopLeft,
        kEdgeLeft,
        kCornerBottomLeft,
        kEdgeTop,
        kCornerTopRight,
        kEdgeRight,
        kCornerBottomRight,
        kEdgeBottom,
        kShineNarrow,
        kShineWide,
        kSlotCount
    };

    void AllocBitmaps();
    void FreeBitmaps();
    void LoadBitmaps();
    CSize SlotSize(int slot) const;
    bool HasIcon() const { return (m_type & 0x30) == 0x30; }
    bool IsYesNo() const { return (m_type & 0x4) != 0; }
    void MakeTextFont(CFont& font) const;
    HRGN MakeShape(int innerW, int innerH) const;
    void DrawBox(CDC* dc);
    void DrawTint(CDC* dc, int w, int h);
    void StretchSlot(CDC* dc, int slot, int x, int y, int w, int h, const CSize& source);

    CStringArray m_lines;
    CString m_caption;
    UINT m_type;
    int m_remaining;
    int m_carry = 0;
    DWORD m_lastTick = 0;
    CBmpButton m_btnOK;
    CBmpButton m_btnCancel;
    CBmpButton m_btnYes;
    CBmpButton m_btnNo;
    CBmpButton m_btnRetry;
    std::unique_ptr<CBitmap> m_bitmaps[kSlotCount];
    CRect m_frame;
};
