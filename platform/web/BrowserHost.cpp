/*
 * Passes a host window's browser operations on to a control that lives in another DLL and belongs
 * to its child window. The control's pointer is not kept here: Browser() looks it up from the
 * window for each operation, which does nothing or returns an empty value when the window is gone.
 * CreateBrowser has to succeed first. Events come back through the IBrowserEvents base, whose
 * handlers here are empty.
 */
#include "BrowserHost.h"

#include "StandinLoader.h"

using loom::web::IBrowserControl;

// The child window may outlive this object, so the control must drop its event pointer, or a later
// completion would call a destroyed host.
CBrowserHost::~CBrowserHost() {
    if (IBrowserControl* browser = Browser()) browser->DetachEvents();
}

IBrowserControl* CBrowserHost::Browser() const {
    // The parent may have destroyed the child already, leaving m_browser stale.
    if (!m_browser || !::IsWindow(m_browser)) return nullptr;
    return static_cast<IBrowserControl*>(::GetPropA(m_browser, loom::web::kBrowserProperty));
}

BOOL CBrowserHost::CreateBrowser(HWND parent, const RECT& rect, UINT id, DWORD style) {
    if (IBrowserControl* old = Browser()) {
        // Detached first, so the old control cannot raise events at this host while its window is
        // being destroyed.
        old->DetachEvents();
        ::DestroyWindow(m_browser);
    }
    m_browser = nullptr;
    auto create = reinterpret_cast<loom::web::CreateBrowserFn>(
        loom::web::StandinExport(loom::web::kBrowserDll, loom::web::kCreateBrowserExport));
    if (!create) return FALSE;
    IBrowserControl* browser = create(parent, &rect, id, style, this);
    if (!browser) return FALSE;
    m_browser = browser->Window();
    // Hands over flags that were set before there was a browser; SetHostFlags keeps them in
    // m_hostFlags for this.
    browser->SetHostFlags(m_hostFlags);
    return TRUE;
}

void CBrowserHost::Navigate(const char* url, DWORD flags, const char* targetFrame,
                            const char* headers, const void* postData, DWORD postLength) {
    if (IBrowserControl* browser = Browser())
        browser->Navigate(url, flags, targetFrame, headers, postData, postLength);
}

void CBrowserHost::GoBack() {
    if (IBrowserControl* browser = Browser()) browser->GoBack();
}

void CBrowserHost::GoForward() {
    if (IBrowserControl* browser = Browser()) browser->GoForward();
}

void CBrowserHost::Refresh() {
    if (IBrowserControl* browser = Browser()) browser->Refresh();
}

void CBrowserHost::Stop() {
    if (IBrowserControl* browser = Browser()) browser->Stop();
}

CString CBrowserHost::GetLocationURL() const {
    IBrowserControl* browser = Browser();
    return browser ? CString(browser->LocationURL().c_str()) : CString();
}

void CBrowserHost::SetHostFlags(DWORD flags) {
    m_hostFlags = flags;
    if (IBrowserControl* browser = Browser()) browser->SetHostFlags(flags);
}

HWND CBrowserHost::GetBrowserWindow() const {
    return Browser() ? m_browser : nullptr;
}

std::vector<loom::web::NavigationRecord> CBrowserHost::GetNavigationRecords() const {
    IBrowserControl* browser = Browser();
    return browser ? browser->Records() : std::vector<loom::web::NavigationRecord>();
}

void CBrowserHost::FirePageNavigation(const char* url) {
    if (IBrowserControl* browser = Browser()) browser->FirePageNavigation(url);
}

void CBrowserHost::BeforeNavigate2(const char*, DWORD, const char*, const std::string&, const char*,
                                   BOOL*) {}
void CBrowserHost::NavigateComplete2(const char*) {}
void CBrowserHost::DocumentComplete(const char*) {}
void CBrowserHost::NavigateError(const char*, const char*, DWORD, BOOL*) {}
