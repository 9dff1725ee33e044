/*
 * Runs one modal box per call on the caller's stack, retiring the thread's current box first and
 * making the new one current for as long as it runs.
 */
#include "WickboxApp.h"

#include "MyMsgBox.h"
#include "qtzWickbox.h"

CWickboxApp theApp;

// clang-format off
BEGIN_MESSAGE_MAP(CWickboxApp, CWinApp)
END_MESSAGE_MAP()
// clang-format on

CWickboxApp::CWickboxApp() = default;
CWickboxApp::~CWickboxApp() = default;

BOOL CWickboxApp::InitInstance() {
    CWinApp::InitInstance();
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return theApp.DllMainEntry(instance, reason);
}

extern "C" int MyMessageBox(const char* text, const char* caption, UINT type, int timeoutSeconds,
                            CWnd* parent) {
    CModuleScope scope(theApp); // the template and skin are this library's
    if (CMyMsgBox* shown = CMyMsgBox::Current()) shown->HideAndClose();
    CMyMsgBox box(text, caption, type, timeoutSeconds, parent);
    CMyMsgBox::SetCurrent(&box);
    const INT_PTR result = box.DoModal();
    // Cleared while box still exists, so the thread's slot does not keep a pointer to a dead stack
    // object.
    CMyMsgBox::SetCurrent(nullptr);
    return static_cast<int>(result);
}
