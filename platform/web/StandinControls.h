// What the web hosts of Loomweb.dll (CHtmlView, CDHtmlDialog, the control
// hosting of ControlHost.h) and the stand-in controls they load share.
//
// The stand-ins are real child windows living in two DLLs of their own,
// beside Loomweb.dll: "Loombrowser.dll", a browser that shows the address it
// is at and fetches nothing, and "Loomflash.dll", a Flash player that shows
// a movie file as a still picture. A host loads the DLL when it creates the
// control; without the DLL the creation fails.
//
// Browser: the host gets an IBrowserControl, stored on the control's window
// as the property kBrowserProperty, and hands it an IBrowserEvents. Events
// are called on the window's thread: BeforeNavigate2 inside the call that
// navigates (Navigate, GoBack, GoForward, a page's navigation); the
// completion (NavigateComplete2 then DocumentComplete, or NavigateError for
// an address that is not http, https, about: or res:, followed by the
// completion of the error page) later, from the window's message queue.
// "javascript:" addresses are recorded as script calls and change nothing.
// Every operation is recorded (NavigationRecord) for tests; another process
// may make the page navigate by sending the window WM_COPYDATA with dwData
// kPageNavigationData and the address (zero-terminated) as data.
//
// Flash: the host calls the DLL's kCreateControlExport with the class id;
// the window carries its IDispatch as the property kDispatchProperty.
// Dispatch ids: 0x66 Movie (string, put and get), 0x87 Menu (Boolean, put
// and get), 0x7D Playing (Boolean, get), 0x70 Play, 0x71 Stop, 0xC6
// CallFunction (string request, string result). The event FSCommand (0x96,
// command and argument) reaches the parent as WM_NOTIFY with the code
// kControlEventCode (ControlEvent).
//
// Movie files ("LSWF", little-endian): "LSWF", u16 version 1, i16 x, y,
// width, height of the movie's return button, then two zero-terminated GBK
// texts (the button's label; the caption put before the first value of
// setText), then a PNG stream: the still picture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace loom::web {

constexpr char kBrowserDll[] = "Loombrowser.dll";
constexpr char kFlashDll[] = "Loomflash.dll";
constexpr char kCreateBrowserExport[] = "LoomCreateBrowser";
constexpr char kCreateControlExport[] = "LoomCreateControl";
constexpr char kBrowserProperty[] = "LoomBrowserControl";
constexpr char kDispatchProperty[] = "LoomDispatch";
constexpr ULONG_PTR kPageNavigationData = 0x4E415649; // 'NAVI'
constexpr UINT kControlEventCode = 0x4C45;
// The code page of the narrow texts crossing an IDispatch.
constexpr UINT kNarrowCodePage = 936;

// One operation on a browser, as recorded.
struct NavigationRecord {
    enum Kind { Navigate, Script, Back, Forward, Refresh, Stop };
    Kind kind = Navigate;
    std::string url;       // Navigate, Script: the address; Back, Forward: where it went
    DWORD flags = 0;       // Navigate
    std::string target;    // Navigate: the target frame
    std::string headers;   // Navigate
    std::string body;      // Navigate: the post data, byte for byte
    bool fromPage = false; // raised by the page, not by the host
};

class IBrowserEvents {
public:
    virtual void BeforeNavigate2(const char* url, DWORD flags, const char* target,
                                 const std::string& postData, const char* headers,
                                 BOOL* cancel) = 0;
    virtual void NavigateComplete2(const char* url) = 0;
    virtual void DocumentComplete(const char* url) = 0;
    virtual void NavigateError(const char* url, const char* target, DWORD status, BOOL* cancel) = 0;

protected:
    ~IBrowserEvents() = default;
};

// Lives as long as its window.
class IBrowserControl {
public:
    virtual HWND Window() const = 0;
    // The host goes: no events any more.
    virtual void DetachEvents() = 0;
    virtual void Navigate(const char* url, DWORD flags, const char* target, const char* headers,
                          const void* postData, DWORD postLength) = 0;
    virtual BOOL GoBack() = 0;
    virtual BOOL GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    virtual std::string LocationURL() const = 0;
    virtual void SetHostFlags(DWORD flags) = 0;
    virtual DWORD HostFlags() const = 0;
    virtual std::vector<NavigationRecord> Records() const = 0;
    // A navigation as the page's link or script makes it.
    virtual void FirePageNavigation(const char* url) = 0;

protected:
    ~IBrowserControl() = default;
};

using CreateBrowserFn = IBrowserControl* (*)(HWND parent, const RECT* rect, UINT id, DWORD style,
                                             IBrowserEvents* events);
using CreateControlFn = HWND (*)(const CLSID* clsid, HWND parent, const char* windowName,
                                 DWORD style, const RECT* rect, UINT id);

// The Flash player: its class id and dispatch ids.
// {D27CDB6E-AE6D-11CF-96B8-444553540000}
constexpr CLSID kFlashClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
namespace flash {
enum : DISPID {
    kMovie = 0x66,
    kPlay = 0x70,
    kStop = 0x71,
    kPlaying = 0x7D,
    kMenu = 0x87,
    kFSCommand = 0x96,
    kCallFunction = 0xC6,
};
} // namespace flash

// Registers a stand-in's window class in its DLL (once).
inline bool RegisterStandinClass(HINSTANCE module, const char* name, WNDPROC proc, UINT style) {
    WNDCLASSA wc{};
    if (::GetClassInfoA(module, name, &wc)) return true;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) != 0;
}

// The WM_NOTIFY record of a control's event.
struct ControlEvent {
    NMHDR hdr;   // code kControlEventCode
    LONG dispid; // the event's dispatch id
    UINT count;  // number of arguments
    const char* const* args;
};

} // namespace loom::web
