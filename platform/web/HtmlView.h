// CHtmlView: a child window showing a web page through the browser
// stand-in, for windows that host a browser among their own controls. The
// browser fills the view; its events arrive at the virtual handlers below.
#pragma once

#include "BrowserHost.h"
#include "LoomwebApi.h"
#include "Wnd.h"

#include <string>

class LOOMWEB_API CHtmlView : public CWnd, public CBrowserHost {
public:
    CHtmlView() = default;

    // className is not used; FALSE when the window or the browser in it
    // cannot be made (the stand-in's DLL missing).
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id) override;

    // Before every navigation; set *cancel to keep it from happening.
    virtual void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                   const std::string& postData, const char* headers, BOOL* cancel);
    virtual void OnNavigateComplete2(const char* url);
    virtual void OnDocumentComplete(const char* url);
    // The page could not be reached; *cancel keeps the error page away.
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

    DECLARE_MESSAGE_MAP()
};
