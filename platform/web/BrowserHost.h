// CBrowserHost: what a window hosting the browser stand-in offers (the
// browser window classes CHtmlView and CDHtmlDialog derive from it beside
// their window class). The browser is a child window made by
// CreateBrowser; without the stand-in's DLL there is none and the
// operations do nothing.
//
// Events (see StandinControls.h for their order) arrive at the protected
// virtual functions below; the window classes turn them into their own
// handlers.
#pragma once

#include "CString.h"
#include "LoomwebApi.h"
#include "StandinControls.h"

#include <windows.h>

#include <string>
#include <vector>

class LOOMWEB_API CBrowserHost : private loom::web::IBrowserEvents {
public:
    CBrowserHost() = default;
    CBrowserHost(const CBrowserHost&) = delete;
    CBrowserHost& operator=(const CBrowserHost&) = delete;
    virtual ~CBrowserHost();

    // postData with postLength bytes is sent as the request's body.
    void Navigate(const char* url, DWORD flags = 0, const char* targetFrame = nullptr,
                  const char* headers = nullptr, const void* postData = nullptr,
                  DWORD postLength = 0);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    CString GetLocationURL() const;
    // DOCHOSTUIFLAG values (4: no three-dimensional border).
    void SetHostFlags(DWORD flags);
    DWORD GetHostFlags() const { return m_hostFlags; }
    // The browser's child window (null before creation or without the DLL).
    HWND GetBrowserWindow() const;

    // For tests: every operation so far, and a navigation raised as the
    // page (a link, a script) raises it.
    std::vector<loom::web::NavigationRecord> GetNavigationRecords() const;
    void FirePageNavigation(const char* url);

protected:
    // Loads the stand-in and makes its window; FALSE when either fails.
    BOOL CreateBrowser(HWND parent, const RECT& rect, UINT id, DWORD style);

    // The browser's events; the defaults do nothing.
    void BeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                         const std::string& postData, const char* headers, BOOL* cancel) override;
    void NavigateComplete2(const char* url) override;
    void DocumentComplete(const char* url) override;
    void NavigateError(const char* url, const char* targetFrame, DWORD status,
                       BOOL* cancel) override;

private:
    loom::web::IBrowserControl* Browser() const;

    HWND m_browser = nullptr;
    DWORD m_hostFlags = 0;
};
