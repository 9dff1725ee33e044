// CDSkinWin: a dialog's caption bar, borders and caption buttons drawn from
// the skin instead of the system frame, with the frame's hit test,
// dragging, sizing, minimise, maximise, restore and close.
//
//   BOOL CMainDlg::OnInitDialog() {
//       m_skinWin.SetSkin(&theApp.m_skin);
//       m_skinWin.Install(this);
//       ...
//   }
//
// The hook is a member of its dialog; it is removed when the window goes or
// when the object goes, whichever comes first. The window state it keeps
// (normal, maximised, minimised) starts normal and follows its own buttons
// and the system commands it sees.
//
// A skin whose frame pieces or caption buttons did not load still paints
// and hit-tests: missing pieces are left out, and without the close strip
// there are no caption buttons.
//
// Threads: the dialog's thread only.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "SkinGeometry.h"
#include "SubclassWnd.h"

class CSkinRes;
class CWnd;

class CDSkinWin : public CSubclassWnd {
public:
    CDSkinWin() = default;
    ~CDSkinWin() override;

    // Must come before Install; null is ignored.
    void SetSkin(CSkinRes* skin);
    // Hooks the dialog and reads its style; 0 for a null dialog, else 1.
    int Install(CWnd* dialog);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Caption button 0 (close), 1 (maximise or restore) or 2 (minimise)
    // relative to the window's top-left corner, from its current width;
    // empty when the button's bitmap is not loaded.
    CRect GetButtonRect(int button) const;
    // The hit code of a point relative to the window's top-left corner.
    int HitTest(const CPoint& point) const;
    // 0 normal, 1 maximised, 2 minimised.
    int GetWindowState() const { return m_state; }

private:
    skingeo::FrameLayout Layout() const;
    void PaintFrame();
    void PaintCaption(HDC target, const skingeo::FrameLayout& frame);
    void OnNcMouseMove(int code);
    void OnNcButtonDown(int code);
    void OnNcButtonUp(int code);
    void OnNcDoubleClick(int code);
    LRESULT OnSysCommand(WPARAM command);
    void Maximize();
    void Minimize();
    void Restore();
    int CellOf(int code) const;

    CSkinRes* m_skin = nullptr;
    bool m_skinSet = false;
    int m_active = 1;
    bool m_sizable = false, m_minimizeBox = false, m_maximizeBox = false;
    int m_state = 0;
    int m_stateBeforeMinimize = 0;
    int m_hoverHit = 0, m_pressedHit = 0, m_lastMoveHit = 0;
    CString m_title;
};
