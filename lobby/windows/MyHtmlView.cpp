/*
 * Filters what the web view is about to load and carries out the lobby's page requests. Marker
 * addresses are cancelled and become a loaded flag or a message to the parent; other navigations
 * clear the flag and set it again on completion. That flag decides whether later navigation and
 * refresh requests are obeyed.
 */
#include "MyHtmlView.h"

#include "PageEvent.h"

#include <cstring>
#include <memory>
#include <string>

BEGIN_MESSAGE_MAP(CMyHtmlView, CHtmlView)
ON_MESSAGE(WM_WEB_PAGE, &CMyHtmlView::OnPageMessage)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMyHtmlView::CMyHtmlView()
    : m_eventMarker("veskgame_on_mainweb_event"), m_loadFinishMarker("javascript:loadfinish"),
      m_refreshMarker("person_1"), m_scriptMarker("javascript:instro") {}

void CMyHtmlView::OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                    const std::string& postData, const char* headers,
                                    BOOL* cancel) {
    const std::string address = url ? url : "";
    if (address.find(m_loadFinishMarker.GetString()) != std::string::npos) {
        m_loaded = 1;
        *cancel = TRUE;
        return;
    }
    const size_t event = address.find(m_eventMarker.GetString());
    if (event != std::string::npos) {
        // A posted text belongs to the parent, while one that could not be posted is freed here.
        // It starts at the marker; what precedes it in the address is dropped.
        if (CWnd* parent = GetParent()) {
            auto* text = new CString(address.substr(event).c_str());
            if (!::PostMessageA(parent->GetSafeHwnd(), WM_WEB_PAGE, kPageEvent,
                                reinterpret_cast<LPARAM>(text)))
                delete text;
        }
        *cancel = TRUE;
        return;
    }
    // Script calls and moves within the same page load nothing new, so they keep the loaded and
    // error state.
    if (address.find(m_scriptMarker.GetString()) == std::string::npos &&
        !webpage::IsSamePage(address, GetLocationURL().GetString())) {
        m_error = 0;
        m_loaded = 0;
    }
    CHtmlView::OnBeforeNavigate2(url, flags, targetFrame, postData, headers, cancel);
}

void CMyHtmlView::OnNavigateComplete2(const char* url) {
    // An error seen since the last reset keeps the page unloaded even when completion is reported
    // after it.
    m_loaded = m_error == kErrorState ? 0 : 1;
    CHtmlView::OnNavigateComplete2(url);
}

void CMyHtmlView::OnNavigateError(const char* url, const char* targetFrame, DWORD status,
                                  BOOL* cancel) {
    m_error = kErrorState;
    CHtmlView::OnNavigateError(url, targetFrame, status, cancel);
}

LRESULT CMyHtmlView::OnPageMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam == kPageNavigate) {
        // Owned before the tests, so a skipped or refused request frees its address too.
        std::unique_ptr<CString> address(reinterpret_cast<CString*>(lParam));
        if (m_skipNext == 1) {
            m_skipNext = 0;
        } else if (m_loaded && address) {
            Navigate(address->GetString());
        }
    } else if (wParam == kPageRefresh) {
        if (m_loaded && std::strstr(GetLocationURL().GetString(), m_refreshMarker.GetString()))
            Refresh();
    }
    return 0;
}

BOOL CMyHtmlView::OnEraseBkgnd(CDC*) {
    return TRUE;
}
