// The main window's web pages: the main page with its login form, the
// explanation page, the tree's script calls into the main page and the
// advertisement window.
#include <winsock2.h>

#include "DlgAdvWeb.h"
#include "DlgCartoon.h"
#include "DlgOrderWeb.h"
#include "LobbyData.h"
#include "MainPageForm.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "resource.h"

#include <memory>
#include <string>

namespace {

// The page of the middle pane with that id, as a web page (null when gone).
CDlgOrderWeb* WebPage(CDlgMid& mid, int id) {
    // The cast is unchecked, so the id must be one that AddWebPage returned. A page that is gone
    // stays null through the cast.
    return id == -1 ? nullptr : static_cast<CDlgOrderWeb*>(mid.GetPage(id));
}

// A new web page in the middle pane, navigated by navigate and added under
// title; its tab id, or -1.
template <class Navigation> int AddWebPage(CDlgMid& mid, const char* title, Navigation navigate) {
    // Navigation starts before the page becomes a tab, and navigate runs inside this call, so it
    // may capture the caller's locals by reference. Each failure frees the page; after success the
    // middle pane holds it and the page knows its own tab id.
    auto* page = new CDlgOrderWeb(&mid);
    if (!page->Create(IDD_ORDER_WEB, &mid)) {
        delete page;
        return -1;
    }
    navigate(*page);
    const int id = mid.AddPage(title, page);
    if (id < 0) {
        page->DestroyWindow();
        delete page;
        return -1;
    }
    page->m_tabId = id;
    return id;
}

} // namespace

void CMyVeskGameDlg::OnWebCommand(WPARAM command, LPARAM value) {
    switch (command) {
    case 7: {
        // Takes over the string the sender allocated, as command 13 does below, so it is freed
        // when the case ends.
        std::unique_ptr<CString> text(reinterpret_cast<CString*>(value));
        if (text) OpenIntroOnMainPage(text->GetString());
        break;
    }
    case 10:
        OpenMainWebPage(0);
        break;
    case 11:
        OpenMainWebPage(1);
        break;
    case 13: {
        std::unique_ptr<CString> address(reinterpret_cast<CString*>(value));
        if (address) OpenExplanationPage(address->GetString());
        break;
    }
    case 14:
        ShowAdvertisement();
        break;
    default:
        break;
    }
}

// Returns 1 only when a new page was made; an existing page, a failure or an exception gives 0. An
// open page is brought to the front, and the login form is posted to it again only when repost is
// 1.
int CMyVeskGameDlg::OpenMainWebPage(int repost) {
    try {
        CLobbyData* store = CLobbyData::Instance();
        std::string form;
        {
            // The form is built from name and digest under one lock, so the two belong together.
            // The navigation then works on the finished text without the lock.
            CAutoLock<LobbyStoreLock> guard(&store->m_lock);
            form = webpage::MainPageForm(store->m_userName, store->m_digest);
        }
        const std::string& address = CMyVeskGameApp::Get()->m_config.postWeb;
        auto post = [&](CDlgOrderWeb& page) {
            page.Navigate(address.c_str(), 0, nullptr, webpage::kFormHeader, form.c_str(), 0);
        };
        if (CDlgOrderWeb* page = WebPage(m_mid, m_mainPageId)) {
            m_mid.ActivatePage(m_mainPageId);
            if (repost == 1) post(*page);
            return 0;
        }
        m_mainPageId = AddWebPage(m_mid, "主  页", post);
        return m_mainPageId == -1 ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

void CMyVeskGameDlg::OpenExplanationPage(const char* address) {
    if (!address) return;
    if (CDlgOrderWeb* page = WebPage(m_mid, m_explainPageId)) {
        m_mid.ActivatePage(m_explainPageId);
        CString current;
        page->GetLocationURL(current);
        // Avoids loading the page again when it already shows this address. The comparison is
        // exact, so a differing fragment or query counts as another address.
        if (current != address) page->Navigate(address);
        return;
    }
    m_explainPageId =
        AddWebPage(m_mid, "说  明", [&](CDlgOrderWeb& page) { page.Navigate(address); });
}

void CMyVeskGameDlg::OpenIntroOnMainPage(const char* text) {
    CDlgOrderWeb* page = WebPage(m_mid, m_mainPageId);
    if (!page || !text) return;
    m_mid.ActivatePage(m_mainPageId);
    auto* request = new CString(text);
    // A posted message is handled later, so the text travels as a heap copy that the page must
    // free. If posting fails nobody receives it, and it is deleted here.
    if (!page->PostMessage(WM_WEB_PAGE, CMyHtmlView::kPageNavigate,
                           reinterpret_cast<LPARAM>(request)))
        delete request;
}

void CMyVeskGameDlg::RefreshMainPage() {
    if (CDlgOrderWeb* page = WebPage(m_mid, m_mainPageId))
        page->PostMessage(WM_WEB_PAGE, CMyHtmlView::kPageRefresh, 0);
}

void CMyVeskGameDlg::ShowAdvertisement() {
    const LobbyConfig& config = CMyVeskGameApp::Get()->m_config;
    // An empty address means no advertisement, and no window is created.
    if (config.advWeb.empty()) return;
    CDlgAdvWeb advertisement(this);
    advertisement.SetParams(config.advWeb.c_str(), config.advWidth, config.advHeight,
                            config.advCloseTime);
    advertisement.DoModal();
}
