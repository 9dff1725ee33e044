// CColorDialog: the system's colour chooser as a modal dialog. DoModal runs
// it; while it runs the object is bound to its window, so OnInitDialog and
// the message map work as for any dialog. After IDOK GetColor gives the
// chosen colour.
//
// Threads: the thread that runs the dialog.
#pragma once

#include "Dialog.h"
#include "LoomframeApi.h"

#include <commdlg.h>

class LOOMFRAME_API CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc{};

protected:
    // OK and Cancel belong to the system's dialog.
    void OnOK() override;
    void OnCancel() override;

private:
    static UINT_PTR CALLBACK HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    COLORREF m_custom[16] = {};
};
