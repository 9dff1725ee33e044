// Loombrowser.dll: the browser stand-in. A child window that keeps an
// address and a history, raises the navigation events a browser raises and
// shows the address it is at; it fetches nothing.
#include "StandinControls.h"
#include "StandinLog.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using loom::web::IBrowserEvents;
using loom::web::NavigationRecord;

constexpr char kClassName[] = "LoomBrowserStandin";
// Set in DllMain; the window class is registered, and the window created, under this DLL's
// instance and not the program's.
HINSTANCE g_module = nullptr;
// Posted rather than sent, so Navigate returns before its completion events are raised. The wParam
// carries the generation that OnComplete checks.
constexpr UINT kCompleteMessage = WM_APP + 1;
constexpr DWORD kNo3DBorder = 0x4;         // host flag: no three-dimensional border
constexpr DWORD kUnreachable = 0x800C0005; // INET_E_RESOURCE_NOT_FOUND

bool StartsWith(const std::string& text, const char* prefix) {
    size_t n = strlen(prefix);
    return text.size() >= n && _strnicmp(text.c_str(), prefix, n) == 0;
}

// Addresses the stand-in can "show": web addresses and local pages.
bool Reachable(const std::string& url) {
    return StartsWith(url, "http://") || StartsWith(url, "https://") || StartsWith(url, "about:") ||
           StartsWith(url, "res://");
}

// The object belongs to its window: WM_NCCREATE ties the two together and WM_NCDESTROY deletes it.
// A navigation runs in two halves: Go asks the host, records the step and posts a message, and
// OnComplete raises the remaining events when that message arrives. Between the two, m_pending
// holds the address.
class Browser final : public loom::web::IBrowserControl {
public:
    Browser(IBrowserEvents* events) : m_events(events) {}

    HWND m_hwnd = nullptr;

    HWND Window() const override { return m_hwnd; }
    // Handlers may call this in the middle of an event, so m_events is tested again after a
    // handler returns and before its next use.
    void DetachEvents() override { m_events = nullptr; }

    void Navigate(const char* url, DWORD flags, const char* target, const char* headers,
                  const void* postData, DWORD postLength) override {
        NavigationRecord r;
        r.url = url ? url : "";
        r.flags = flags;
        r.target = target ? target : "";
        r.headers = headers ? headers : "";
        // Copied by length, so a body may contain zero bytes.
        if (postData && postLength) r.body.assign(static_cast<const char*>(postData), postLength);
        Go(r, Direction::New);
    }

    BOOL GoBack() override {
        // Covers both the first page (0) and no page yet (-1). With history A, B, C and index 2
        // this offers B; the index itself moves in Go, and only if the host does not cancel.
        if (m_index <= 0) return FALSE;
        NavigationRecord r;
        r.kind = NavigationRecord::Back;
        r.url = m_history[m_index - 1];
        return Go(r, Direction::Back);
    }

    BOOL GoForward() override {
        // With three pages and index 2, 3 >= 3 refuses; with none, 0 >= 0 does. The size is cast
        // to int because the index can be -1, which would turn into a huge number in an unsigned
        // comparison.
        if (m_index + 1 >= static_cast<int>(m_history.size())) return FALSE;
        NavigationRecord r;
        r.kind = NavigationRecord::Forward;
        r.url = m_history[m_index + 1];
        return Go(r, Direction::Forward);
    }

    // Bypasses Go: the host is not asked through BeforeNavigate2 and the history stays as it is.
    // The request is recorded even when there is no address to reload.
    void Refresh() override {
        NavigationRecord r;
        r.kind = NavigationRecord::Refresh;
        r.url = m_location;
        Record(r);
        if (m_location.empty()) return;
        m_pending = m_location;
        m_pendingError = false;
        // Makes OnComplete skip NavigateComplete2, so a refresh ends with DocumentComplete alone.
        m_refreshing = true;
        Repaint();
        ::PostMessageA(m_hwnd, kCompleteMessage, ++m_generation, 0);
    }

    void Stop() override {
        NavigationRecord r;
        r.kind = NavigationRecord::Stop;
        r.url = m_location;
        Record(r);
        ++m_generation; // a completion still queued is dropped
        m_pending.clear();
        Repaint();
    }

    std::string LocationURL() const override { return m_location; }
    void SetHostFlags(DWORD flags) override {
        // Stored before SetWindowPos, because SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE
        // during that call and BrowserProc reads the flag there. Without it a changed border would
        // not alter the client area until the next resize.
        m_hostFlags = flags;
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Repaint();
    }
    DWORD HostFlags() const override { return m_hostFlags; }
    std::vector<NavigationRecord> Records() const override { return m_records; }

    void FirePageNavigation(const char* url) override {
        NavigationRecord r;
        r.url = url ? url : "";
        // Marks the record and adds /page to its log entry; otherwise the navigation takes the
        // same path as Navigate, including the host's chance to cancel.
        r.fromPage = true;
        Go(r, Direction::New);
    }

    void OnComplete(WPARAM generation) {
        // Drops completions that were overtaken. Two quick navigations post generations 1 and 2;
        // when 1 arrives m_generation is already 2, so just the second address completes.
        if (generation != m_generation || m_pending.empty()) return;
        // The state is copied and cleared before any handler runs, because a handler may start a
        // navigation that fills these members anew.
        std::string url = m_pending;
        bool error = m_pendingError;
        bool refresh = m_refreshing;
        m_pending.clear();
        m_refreshing = false;
        m_error = false;
        if (error && m_events) {
            BOOL cancel = FALSE;
            m_events->NavigateError(url.c_str(), m_pendingTarget.c_str(), kUnreachable, &cancel);
            if (generation != m_generation) return; // the handler navigated
            // A cancelled error leaves m_error false, so no error page is shown and no further
            // event follows. Uncancelled, the error page counts as a document and the completion
            // events below are raised for it.
            if (cancel) {
                Repaint();
                return;
            }
        }
        m_error = error;
        Repaint();
        if (!m_events) return;
        if (!refresh) m_events->NavigateComplete2(url.c_str());
        // NavigateComplete2 may have navigated again or detached the host; the old document's
        // completion is then no longer raised.
        if (generation != m_generation || !m_events) return;
        m_events->DocumentComplete(url.c_str());
    }

    void Paint(HDC dc) {
        RECT rc;
        ::GetClientRect(m_hwnd, &rc);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // The negative height asks for 12 units of character height, without the internal leading
        // a positive value would include.
        HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                                   ANTIALIASED_QUALITY, FF_SWISS, "宋体");
        // Kept so that it can be selected back before the font is deleted; a GDI object must not
        // be deleted while a device context still uses it.
        HGDIOBJ old = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        RECT text = rc;
        ::InflateRect(&text, -8, -6);
        std::string status;
        // A load under way takes precedence over an earlier error, in the text and in the colour.
        if (!m_pending.empty())
            status = "正在打开网页…";
        else if (m_error)
            status = "无法显示网页";
        if (!status.empty()) {
            ::SetTextColor(dc, m_error && m_pending.empty() ? RGB(192, 0, 0) : RGB(96, 96, 96));
            ::DrawTextA(dc, status.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX);
            // Moves the address below the status line; without a status it starts at the top.
            text.top += 18;
        }
        const std::string& shown = m_pending.empty() ? m_location : m_pending;
        ::SetTextColor(dc, RGB(0, 0, 160));
        ::DrawTextA(dc, shown.c_str(), -1, &text, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
    }

private:
    enum class Direction { New, Back, Forward };

    // Common path of new, back and forward navigation. The host is asked before anything changes,
    // so a cancelled navigation leaves no record, history entry or pending completion.
    BOOL Go(NavigationRecord r, Direction direction) {
        BOOL cancel = FALSE;
        if (m_events)
            m_events->BeforeNavigate2(r.url.c_str(), r.flags, r.target.c_str(), r.body,
                                      r.headers.c_str(), &cancel);
        if (cancel) return FALSE;
        // Returns before the history, the address and the pending load are touched, so a script
        // call does not disturb a page that is still loading.
        if (StartsWith(r.url, "javascript:")) {
            // A script call into the page: recorded, never run.
            r.kind = NavigationRecord::Script;
            Record(r);
            return TRUE;
        }
        Record(r);
        switch (direction) {
        case Direction::New:
            // A new address discards the pages ahead of the current one: with A, B, C and index 0,
            // going to D leaves A, D and index 1. For the first page the index is -1 and the size
            // becomes 0.
            m_history.resize(static_cast<size_t>(m_index + 1));
            m_history.push_back(r.url);
            ++m_index;
            break;
        case Direction::Back:
            --m_index;
            break;
        case Direction::Forward:
            ++m_index;
            break;
        }
        m_location = r.url;
        m_pending = r.url;
        m_pendingTarget = r.target;
        // Decided here but reported by OnComplete, so an unreachable address still enters the
        // history and becomes the location.
        m_pendingError = !Reachable(r.url);
        m_refreshing = false;
        Repaint();
        ::PostMessageA(m_hwnd, kCompleteMessage, ++m_generation, 0);
        return TRUE;
    }

    void Repaint() {
        if (m_hwnd) ::InvalidateRect(m_hwnd, nullptr, TRUE);
    }

    void Record(const NavigationRecord& r) {
        // Indexed by the record's kind, so the names must stay in the order of that enumeration's
        // values.
        static const char* const kKinds[] = {"Navigate", "Script",  "Back",
                                             "Forward",  "Refresh", "Stop"};
        m_records.push_back(r);
        loom::web::AppendStandinLog({"browser",
                                     kKinds[r.kind] + std::string(r.fromPage ? "/page" : ""), r.url,
                                     std::to_string(r.flags), r.target, r.headers, r.body});
    }

    IBrowserEvents* m_events;
    std::vector<std::string> m_history;
    // -1 while there is no page; otherwise the position of the current page in m_history.
    int m_index = -1;
    std::string m_location;
    std::string m_pending; // address whose completion is queued
    std::string m_pendingTarget;
    bool m_pendingError = false;
    bool m_refreshing = false;
    bool m_error = false; // the page shown is the error page
    // Advanced by each load, refresh and stop, which makes completions queued earlier stale.
    unsigned m_generation = 0;
    DWORD m_hostFlags = 0;
    std::vector<NavigationRecord> m_records;
};

// The property holds an IBrowserControl pointer, since the host reads it as that type too. The
// cast back therefore goes through the same base first. The result is null before WM_NCCREATE and
// after WM_NCDESTROY.
Browser* FromWindow(HWND hwnd) {
    return static_cast<Browser*>(
        static_cast<loom::web::IBrowserControl*>(::GetPropA(hwnd, loom::web::kBrowserProperty)));
}

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Browser* browser = FromWindow(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* created = static_cast<Browser*>(cs->lpCreateParams);
        created->m_hwnd = hwnd;
        ::SetPropA(hwnd, loom::web::kBrowserProperty,
                   static_cast<loom::web::IBrowserControl*>(created));
        break;
    }
    case WM_NCCALCSIZE:
        // With wParam set, rgrc[0] comes in as the window's rectangle and goes out as the client
        // area. Taking 2 pixels off each side turns 200 by 100 into 196 by 96 and leaves room for
        // the edge drawn in WM_NCPAINT.
        if (browser && !(browser->HostFlags() & kNo3DBorder) && wParam) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            ::InflateRect(&p->rgrc[0], -2, -2);
            return 0;
        }
        break;
    case WM_NCPAINT:
        if (browser && !(browser->HostFlags() & kNo3DBorder)) {
            // A window DC has its origin at the window's top left corner, so the screen rectangle
            // is shifted to 0, 0 before the edge is drawn.
            HDC dc = ::GetWindowDC(hwnd);
            RECT r;
            ::GetWindowRect(hwnd, &r);
            ::OffsetRect(&r, -r.left, -r.top);
            ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
            ::ReleaseDC(hwnd, dc);
            return 0;
        }
        break;
    // Claims the background as erased; Paint fills the whole client area itself, and erasing first
    // would flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint is needed even without a browser: it validates the update region, and without
        // that Windows would keep sending WM_PAINT.
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (browser) browser->Paint(dc);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case kCompleteMessage:
        if (browser) browser->OnComplete(wParam);
        return 0;
    case WM_COPYDATA: {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        if (!browser || data->dwData != loom::web::kPageNavigationData || !data->lpData)
            return FALSE;
        const char* text = static_cast<const char*>(data->lpData);
        // The sender need not terminate the text: the scan stops at the first zero byte or after
        // cbData bytes, whichever comes first.
        std::string url(text, strnlen(text, data->cbData));
        browser->FirePageNavigation(url.c_str());
        return TRUE;
    }
    case WM_NCDESTROY:
        ::RemovePropA(hwnd, loom::web::kBrowserProperty);
        // The last message a window receives. The property is already gone, and browser is not
        // used again before DefWindowProc.
        delete browser;
        break;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

// Returns null without a parent or rectangle, or when the class cannot be registered. The caller
// gets a pointer it must not delete; destroying the window frees the object.
extern "C" __declspec(dllexport) loom::web::IBrowserControl* LoomCreateBrowser(
    HWND parent, const RECT* rect, UINT id, DWORD style, loom::web::IBrowserEvents* events) {
    if (!parent || !rect ||
        !loom::web::RegisterStandinClass(g_module, kClassName, BrowserProc, CS_DBLCLKS))
        return nullptr;
    auto browser = std::make_unique<Browser>(events);
    HWND hwnd = ::CreateWindowExA(0, kClassName, "", style | WS_CHILD, rect->left, rect->top,
                                  rect->right - rect->left, rect->bottom - rect->top, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), g_module,
                                  browser.get());
    if (!hwnd) {
        if (browser->m_hwnd) browser.release(); // freed by its WM_NCDESTROY
        return nullptr;
    }
    return browser.release(); // the window owns it from now on
}
