/*
 * Gives the ImageOle tests their paths, a silent regsvr32 run and a pop-up window with a rich edit
 * control. The paths all build on DistFolder. CRichEditHost creates frame, then control, and
 * paints at once, so a test can append text and capture pixels straight away.
 */
#include "ImageOleTestSupport.h"

#include "RunProgram.h"
#include "TestFolders.h"

namespace imageoletest {

std::string DistFolder() {
    return testfolders::DistFolder();
}

std::string LibraryPath() {
    return DistFolder() + "ImageOle.dll";
}

std::string FacePath(const char* name) {
    return DistFolder() + "Skin\\Style1\\face\\" + name + ".gif";
}

int RunRegsvr32(const std::string& options) {
    return testprocess::RunProgram("regsvr32.exe /s " + options + " \"" + LibraryPath() + "\"");
}

CRichEditHost::CRichEditHost(int width, int height) {
    // Loaded first, because the RichEdit20A window class has to exist before the control is
    // created.
    loom::LoadRichEdit2();
    m_frame.CreateEx(WS_EX_TOOLWINDOW, nullptr, "ImageOle", WS_POPUP | WS_VISIBLE,
                     RECT{40, 40, 40 + width, 40 + height}, nullptr, 0);
    m_edit.CreateEx(0, "RichEdit20A", "",
                    WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                        WS_VSCROLL,
                    RECT{0, 0, width, height}, &m_frame, 1016);
    m_edit.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    Paint();
}

CRichEditHost::~CRichEditHost() {
    m_edit.DestroyWindow();
    m_frame.DestroyWindow();
}

void CRichEditHost::CaretToEnd() {
    m_edit.SetSel(-1, -1);
}

void CRichEditHost::Append(const char* text, COLORREF colour) {
    // Collapses any selection, so that ReplaceSel adds text instead of replacing some.
    CaretToEnd();
    CHARFORMAT2A format{};
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR;
    // In twips: 200 / 20 = 10 points.
    format.yHeight = 200;
    format.crTextColor = colour;
    lstrcpyA(format.szFaceName, "宋体");
    m_edit.SetSelectionCharFormat(format);
    m_edit.ReplaceSel(text, FALSE);
}

void CRichEditHost::Paint() {
    RedrawWindow(m_frame.GetSafeHwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    // PeekMessageA does not wait, so the loop ends once the queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace imageoletest
