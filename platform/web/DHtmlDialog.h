// CDHtmlDialog: a dialog (from its template) whose client area is a web
// page shown by the browser stand-in. OnInitDialog makes the browser over
// the whole client area and, when the dialog names a page resource, opens
// it ("res://" address of the module, then the resource id).
//
// Handlers: OnBeforeNavigate2 (with cancel; its default calls
// OnBeforeNavigate), OnNavigateComplete, OnDocumentComplete and
// OnNavigateError; the defaults do nothing else.
#pragma once

#include "BrowserHost.h"
#include "Dialog.h"
#include "LoomwebApi.h"

#include <string>

class LOOMWEB_API CDHtmlDialog : public CDialog, public CBrowserHost {
public:
    explicit CDHtmlDialog(UINT templateId, UINT htmlResId = 0, CWnd* parent = nullptr);

    // Modeless creation; FALSE also when the browser cannot be made (the
    // stand-in's DLL missing), and then no window is left.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;

    virtual void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                   const std::string& postData, const char* headers, BOOL* cancel);
    virtual void OnBeforeNavigate(const char* url);
    virtual void OnNavigateComplete(const char* url);
    virtual void OnDocumentComplete(const char* url);
    virtual void OnNavigateError(const char* url, const char* targetFrame, DWORD status,
                                 BOOL* cancel);

protected:
    void OnSize(UINT type, int cx, int cy);

    void BeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                         const std::string& postData, const char* headers, BOOL* cancel) override;
    void NavigateComplete2(const char* url) override;
    void DocumentComplete(const char* url) override;
    void NavigateError(const char* url, const char* targetFrame, DWORD status,
                       BOOL* cancel) override;

    UINT m_nHtmlResID;

    DECLARE_MESSAGE_MAP()
};
