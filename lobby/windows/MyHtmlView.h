// CMyHtmlView: the web view of the lobby's pages. It turns the service's
// special navigations into lobby events: "javascript:loadfinish" marks the
// page loaded, an address holding "veskgame_on_mainweb_event" goes to the
// parent as a page event (6624, wParam 0, a heap CString), and neither
// navigation happens. The lobby's own navigation requests (6624 wParam 1)
// are carried out only while the page is loaded; refreshes (6624 wParam 2)
// only for pages holding "person_1".
//
// Threads: the user-interface thread.
#pragma once

#include "HtmlView.h"

// Message 6624 to a web page and its view: wParam kPageEvent with a heap
// CString event, kPageNavigate with a heap CString address, kPageRefresh.
const UINT WM_WEB_PAGE = 6624;

class CMyHtmlView : public CHtmlView {
public:
    static const WPARAM kPageEvent = 0;
    static const WPARAM kPageNavigate = 1;
    static const WPARAM kPageRefresh = 2;
    static const int kErrorState = 2;

    CMyHtmlView();

    void SkipNextNavigation(int flag) { m_skipNext = flag; }
    int IsLoaded() const { return m_loaded; }
    int GetSkipNext() const { return m_skipNext; }

    void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                           const std::string& postData, const char* headers, BOOL* cancel) override;
    void OnNavigateComplete2(const char* url) override;
    void OnNavigateError(const char* url, const char* targetFrame, DWORD status,
                         BOOL* cancel) override;

protected:
    LRESULT OnPageMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CString m_eventMarker;
    CString m_loadFinishMarker;
    CString m_refreshMarker;
    CString m_scriptMarker;
    int m_loaded = 0;
    int m_error = 0;
    int m_skipNext = 0;
};
