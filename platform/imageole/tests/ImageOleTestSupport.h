// What the ImageOle tests share: where the library and the lobby skin's faces
// are, regsvr32 on the library, and a rich edit 2.0 control in a window.
#pragma once

#include "RichEditCtrl.h"

#include <windows.h>

#include <string>

namespace imageoletest {

// The installation folder (beside the tests' folder), with a backslash.
std::string DistFolder();
// The library in the installation folder.
std::string LibraryPath();
// A face of the generated lobby skin: "f00" to "f11", or "system".
std::string FacePath(const char* name);

// regsvr32 without windows on the library; "/u" unregisters. Its exit code.
int RunRegsvr32(const std::string& options);

// A visible pop-up window holding a read-only rich edit 2.0 control (white,
// at (0, 0) of the window, filling it).
class CRichEditHost {
public:
    CRichEditHost(int width, int height);
    ~CRichEditHost();
    CRichEditHost(const CRichEditHost&) = delete;
    CRichEditHost& operator=(const CRichEditHost&) = delete;

    CRichEditCtrl& Edit() { return m_edit; }
    HWND EditWindow() const { return m_edit.GetSafeHwnd(); }
    // Appends text at the end in 宋体, 10 points, in colour.
    void Append(const char* text, COLORREF colour = RGB(0, 0, 0));
    // Puts the caret at the end.
    void CaretToEnd();
    // Dispatches this thread's messages until the control has painted.
    void Paint();

private:
    CWnd m_frame;
    CRichEditCtrl m_edit;
};

} // namespace imageoletest
