// Loomflash.dll: the Flash player stand-in. A child window that shows a
// movie file ("LSWF", see StandinControls.h) as a still picture, answers the
// player's dispatch members and raises FSCommand: "press" and "release" for
// the mouse on the movie, "return" from the movie's own button.
#include "StandinControls.h"
#include "StandinLog.h"

#include <windows.h>
#include <oleauto.h>
#include <gdiplus.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kClassName[] = "LoomFlashStandin";
constexpr UINT kReturnButton = 1;
using namespace loom::web::flash;

HINSTANCE g_module = nullptr;

// Converts in two passes: the first call, without a buffer, returns the length needed. The length
// is passed explicitly, so n counts no terminator. Empty text returns early because the conversion
// call fails on a length of zero.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(loom::web::kNarrowCodePage, 0, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(loom::web::kNarrowCodePage, 0, text.data(), static_cast<int>(text.size()),
                          &out[0], n);
    return out;
}

// The reverse of Wide. The text needs no terminator, since length bounds it, and a null pointer
// gives an empty string.
std::string Narrow(const wchar_t* text, UINT length) {
    if (!text || !length) return {};
    int n = ::WideCharToMultiByte(loom::web::kNarrowCodePage, 0, text, static_cast<int>(length),
                                  nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(loom::web::kNarrowCodePage, 0, text, static_cast<int>(length), &out[0], n,
                          nullptr, nullptr);
    return out;
}

// A movie file: its picture and the look of its button.
struct Movie {
    // Movie has no destructor, so Player deletes this bitmap itself, in SetMovie and in its own
    // destructor.
    HBITMAP picture = nullptr;
    int width = 0, height = 0;
    RECT button{};
    std::string buttonLabel;
    std::string countCaption;
};

// Reads a little-endian value: bytes 34 12 (hex) give 0x1234. The casts to unsigned char keep a
// byte of 0x80 or more from being sign-extended over the other half. The caller must make sure
// that at + 1 is inside b.
uint16_t Read16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Copies the bytes into a memory stream, lets GDI+ decode it and turns the result into an HBITMAP
// that the caller owns. The format is not checked here; GDI+ recognises it from the data. Returns
// null on failure, and width and height are written only once the image has been opened.
HBITMAP DecodePng(const std::string& bytes, int* width, int* height) {
    static ULONG_PTR token = 0;
    // GDI+ is started on the first call, and the token that stays behind lets later calls skip
    // this.
    if (!token) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return nullptr;
    }
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, which frees it on its last Release. Only when no
    // stream was made must the block be freed by hand.
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::GlobalFree(memory);
        return nullptr;
    }
    HBITMAP result = nullptr;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &bitmap) == Gdiplus::Ok) {
        UINT w = 0, h = 0;
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &w);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &h);
        // The last argument is the background put behind transparent pixels, here opaque black,
        // like the fill in Paint.
        if (Gdiplus::DllExports::GdipCreateHBITMAPFromBitmap(bitmap, &result, 0xFF000000) !=
            Gdiplus::Ok)
            result = nullptr;
        *width = static_cast<int>(w);
        *height = static_cast<int>(h);
        // The image goes before the stream, because GDI+ may read from the stream for as long as
        // the image lives.
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    stream->Release();
    return result;
}

// Layout: the tag, a 16-bit number that must be 1, four signed 16-bit values for the button (left,
// top, width, height), two NUL-terminated texts, then the picture up to the end of the file. On
// failure movie may be partly filled, so callers must go by the return value.
bool LoadMovie(const std::string& path, Movie& movie) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 14 || b.compare(0, 4, "LSWF") != 0 || Read16(b, 4) != 1) return false;
    auto s16 = [&](size_t at) { return static_cast<int16_t>(Read16(b, at)); };
    // The file holds a size, the RECT wants edges: 10, 20, 100, 30 becomes left 10, top 20, right
    // 110, bottom 50.
    movie.button = {s16(6), s16(8), s16(6) + s16(10), s16(8) + s16(12)};
    size_t at = 14;
    std::string* texts[] = {&movie.buttonLabel, &movie.countCaption};
    for (std::string* text : texts) {
        size_t end = b.find('\0', at);
        if (end == std::string::npos) return false;
        // A label "OK" fills offsets 14 and 15 with its NUL at 16, so the caption starts at 17.
        text->assign(b, at, end - at);
        at = end + 1;
    }
    movie.picture = DecodePng(b.substr(at), &movie.width, &movie.height);
    return movie.picture != nullptr;
}

// "<invoke name="NAME" ...><arguments><string>VALUE</string>...": the
// function's name and its first string argument.
bool ParseInvoke(const std::string& request, std::string& name, std::string& value) {
    size_t n = request.find("<invoke name=\"");
    if (n == std::string::npos) return false;
    // 14 is the length of the text just searched for, so n now points at the first letter of the
    // name. The 8 below does the same for "<string>".
    n += 14;
    size_t end = request.find('"', n);
    if (end == std::string::npos) return false;
    name = request.substr(n, end - n);
    // A request without a complete string argument still succeeds, with an empty value.
    value.clear();
    size_t s = request.find("<string>", end);
    if (s != std::string::npos) {
        s += 8;
        size_t e = request.find("</string>", s);
        if (e != std::string::npos) value = request.substr(s, e - s);
    }
    return true;
}

// Keeps empty parts and returns at least one part, even for empty text; CallFunction relies on
// that when it reads parts[0].
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // At the last part comma is npos, and substr cuts the oversized count down to the rest of
        // the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Accepts text only if strtol consumes it to the end: "12" passes, "12px" does not. Empty text
// needs its own check, since strtol would stop at once on the terminator and look successful. On
// failure value is left alone.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (*end) return false;
    value = static_cast<int>(v);
    return true;
}

// The control behind one window: PlayerProc feeds it messages, and callers reach it through
// Invoke. It is reference counted and may outlive its window, in which case m_hwnd is null.
class Player final : public IDispatch {
public:
    HWND m_hwnd = nullptr;
    HWND m_button = nullptr;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --m_refs;
        if (!left) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // There is no type information, so callers have to know the dispatch ids or ask
        // GetIDsOfNames.
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        static const struct {
            const wchar_t* name;
            DISPID id;
        } kNames[] = {{L"Movie", kMovie},     {L"Play", kPlay}, {L"Stop", kStop},
                      {L"Playing", kPlaying}, {L"Menu", kMenu}, {L"CallFunction", kCallFunction}};
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            // Each name is looked up by itself, ignoring case. One unknown name makes the whole
            // call report DISP_E_UNKNOWNNAME, but the ids of the others are still filled in.
            ids[i] = DISPID_UNKNOWN;
            for (const auto& n : kNames)
                if (_wcsicmp(names[i], n.name) == 0) ids[i] = n.id;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }

    // Dispatches on the member id, checking the argument count before touching rgvarg, so null
    // params count as no arguments. A put wins when put and get flags are both set, and a method
    // flag counts as a get. Play, Stop and CallFunction do not look at the flags.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* argError) override {
        UINT argc = params ? params->cArgs : 0;
        bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        bool get = flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD);
        // Set to empty first, so members that return nothing leave a valid VT_EMPTY result.
        if (result) ::VariantInit(result);
        switch (id) {
        case kMovie:
            if (put) {
                std::string path;
                if (argc != 1 || !StringArg(params->rgvarg[0], path)) return BadArg(argError);
                // A file that cannot be loaded is no error to the caller: the path is kept and the
                // control shows black without a picture.
                SetMovie(path);
                loom::web::AppendStandinLog({"flash", "Movie", path});
                return S_OK;
            }
            if (!get || argc) return DISP_E_BADPARAMCOUNT;
            return ReturnString(m_moviePath, result);
        case kMenu:
            if (put) {
                VARIANT v;
                ::VariantInit(&v);
                if (argc != 1 || FAILED(::VariantChangeType(&v, &params->rgvarg[0], 0, VT_BOOL)))
                    return BadArg(argError);
                m_menu = v.boolVal != VARIANT_FALSE;
                loom::web::AppendStandinLog({"flash", "Menu", m_menu ? "1" : "0"});
                return S_OK;
            }
            if (!get || argc) return DISP_E_BADPARAMCOUNT;
            return ReturnBool(m_menu, result);
        case kPlaying:
            if (put || argc) return DISP_E_BADPARAMCOUNT;
            return ReturnBool(m_playing, result);
        case kPlay:
        case kStop:
            if (argc) return DISP_E_BADPARAMCOUNT;
            // This state is only stored and reported back by Playing; Paint does not use it, as
            // the picture stands still.
            m_playing = id == kPlay;
            loom::web::AppendStandinLog({"flash", m_playing ? "Play" : "Stop", ""});
            Repaint();
            return S_OK;
        case kCallFunction: {
            std::string request;
            if (argc != 1 || !StringArg(params->rgvarg[0], request)) return BadArg(argError);
            // Logged before the call runs, so refused requests are in the log too.
            loom::web::AppendStandinLog({"flash", "CallFunction", request});
            std::string answer;
            // Fails when no picture is loaded, when the request has no function name or when the
            // name is unknown.
            if (!CallFunction(request, answer)) return DISP_E_EXCEPTION;
            return ReturnString(answer, result);
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // Sends the event to the parent as WM_NOTIFY, where an ON_EVENT entry matches it by control id
    // and event code, and then by dispatch id and argument count, here two. SendMessage returns
    // only after the handler is done, so event and args can live on this stack. The handler may
    // destroy the control and with it this object, so members must not be used after the send.
    void FireCommand(const char* command, const char* argument) {
        HWND parent = ::GetParent(m_hwnd);
        if (!parent) return;
        loom::web::AppendStandinLog({"flash", "FSCommand", command, argument});
        const char* args[] = {command, argument};
        loom::web::ControlEvent event{};
        event.hdr.hwndFrom = m_hwnd;
        event.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hwnd));
        event.hdr.code = loom::web::kControlEventCode;
        event.dispid = kFSCommand;
        event.count = 2;
        event.args = args;
        ::SendMessageA(parent, WM_NOTIFY, event.hdr.idFrom, reinterpret_cast<LPARAM>(&event));
    }

    // Draws from back to front: black over the whole client area, the picture at its own size in
    // the top left corner, then the notice and the count. The fill must cover everything, because
    // WM_ERASEBKGND is answered without erasing.
    void Paint(HDC dc) {
        RECT rc;
        ::GetClientRect(m_hwnd, &rc);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (m_movie.picture) {
            HDC mem = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(mem, m_movie.picture);
            ::BitBlt(dc, 0, 0, m_movie.width, m_movie.height, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::SetBkMode(dc, TRANSPARENT);
        // The negative height asks for characters 16 pixels high, not for a line cell of that
        // height.
        HFONT font = ::CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0,
                                   ANTIALIASED_QUALITY, FF_SWISS, "黑体");
        // The old font is selected back below before this one is deleted, since a font must not be
        // deleted while it is selected into a DC.
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        if (!m_notice.empty()) {
            RECT strip = {rc.left, 8, rc.right, 32};
            ::SetTextColor(dc, RGB(255, 255, 0));
            ::DrawTextA(dc, m_notice.c_str(), -1, &strip, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
        }
        if (!m_count.empty()) {
            std::string line = m_movie.countCaption + m_count;
            RECT at = {m_countX, m_countY, rc.right, m_countY + 24};
            ::SetTextColor(dc, RGB(255, 255, 255));
            ::DrawTextA(dc, line.c_str(), -1, &at, DT_SINGLELINE | DT_NOPREFIX);
        }
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    }

    ~Player() {
        if (m_movie.picture) ::DeleteObject(m_movie.picture);
    }

private:
    // Used for a wrong argument count as well as a wrong type. The index is 0 because these
    // members take a single argument.
    static HRESULT BadArg(UINT* argError) {
        if (argError) *argError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    // Converts into a copy, so the caller's argument stays as it was and numbers are accepted as
    // text. The copy owns its string and is cleared after use.
    static bool StringArg(VARIANT& arg, std::string& out) {
        VARIANT v;
        ::VariantInit(&v);
        if (FAILED(::VariantChangeType(&v, &arg, 0, VT_BSTR))) return false;
        out = Narrow(v.bstrVal, ::SysStringLen(v.bstrVal));
        ::VariantClear(&v);
        return true;
    }
    // The new BSTR belongs to the caller, who frees it with the VARIANT. A caller that passes no
    // result gets S_OK and nothing is allocated.
    static HRESULT ReturnString(const std::string& text, VARIANT* result) {
        if (!result) return S_OK;
        std::wstring w = Wide(text);
        result->vt = VT_BSTR;
        result->bstrVal = ::SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
        return S_OK;
    }
    static HRESULT ReturnBool(bool value, VARIANT* result) {
        if (!result) return S_OK;
        result->vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a plain C++ true, which is 1, would not do here.
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    void SetMovie(const std::string& path) {
        m_moviePath = path;
        // Must come before the assignment below, which overwrites the only handle to the old
        // picture. The count and the notice are not reset and carry over to the next movie.
        if (m_movie.picture) ::DeleteObject(m_movie.picture);
        m_movie = Movie{};
        bool loaded = LoadMovie(path, m_movie);
        // The button takes its label and place from the movie, and shows only if loading succeeded
        // and its width is above zero.
        if (m_button) {
            const RECT& b = m_movie.button;
            ::SetWindowTextA(m_button, m_movie.buttonLabel.c_str());
            ::MoveWindow(m_button, b.left, b.top, b.right - b.left, b.bottom - b.top, FALSE);
            ::ShowWindow(m_button, loaded && b.right > b.left ? SW_SHOW : SW_HIDE);
        }
        Repaint();
    }

    // The movie's functions: "setText" (count, x, y: the count shown at x,
    // y) and "trundleText" (text, repeats: a notice across the top).
    bool CallFunction(const std::string& request, std::string& answer) {
        std::string name, value;
        if (!ParseInvoke(request, name, value) || !m_movie.picture) return false;
        if (name == "setText") {
            std::vector<std::string> parts = SplitCommas(value);
            m_count = parts[0];
            int x = 0, y = 0;
            // The position changes only when both numbers parse, hence the temporaries. "5,10,20"
            // shows 5 at 10, 20; "5,10" changes the count and leaves it where it was.
            if (parts.size() == 3 && ParseInt(parts[1], x) && ParseInt(parts[2], y)) {
                m_countX = x;
                m_countY = y;
            }
        } else if (name == "trundleText") {
            size_t comma = value.rfind(',');
            // Cuts at the last comma, because the notice may contain commas itself: "Hello, all,3"
            // shows "Hello, all". The repeat count is dropped.
            m_notice = comma == std::string::npos ? value : value.substr(0, comma);
        } else {
            return false;
        }
        answer = "<undefined/>";
        Repaint();
        return true;
    }

    void Repaint() {
        // FALSE skips erasing, as Paint fills the background anyway. After the window is gone
        // there is nothing to redraw.
        if (m_hwnd) ::InvalidateRect(m_hwnd, nullptr, FALSE);
    }

    // Starts at 1 for the window's own reference, which WM_NCDESTROY gives up.
    ULONG m_refs = 1;
    std::string m_moviePath;
    Movie m_movie;
    bool m_menu = true;
    bool m_playing = false;
    std::string m_count;
    // Until setText brings a position, the count sits at the left edge, below the notice strip
    // that ends at 32.
    int m_countX = 0, m_countY = 40;
    std::string m_notice;
};

// The casts must mirror those in WM_NCCREATE: the property holds an IDispatch pointer, not a
// Player pointer. Gives null before the property is set and after it is removed.
Player* FromWindow(HWND hwnd) {
    return static_cast<Player*>(
        static_cast<IDispatch*>(::GetPropA(hwnd, loom::web::kDispatchProperty)));
}

LRESULT CALLBACK PlayerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_NCCREATE has set the property, which is why most
    // cases check it.
    Player* player = FromWindow(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* created = static_cast<Player*>(cs->lpCreateParams);
        created->m_hwnd = hwnd;
        ::SetPropA(hwnd, loom::web::kDispatchProperty, static_cast<IDispatch*>(created));
        // Goes on to DefWindowProc, since returning 0 from WM_NCCREATE would stop the creation.
        break;
    }
    case WM_CREATE:
        // Made without a size and hidden; SetMovie places and shows it. WM_NCCREATE has run by
        // now, so player is set.
        player->m_button = ::CreateWindowExA(
            0, "Button", "", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kReturnButton)), g_module, nullptr);
        ::SendMessageA(player->m_button, WM_SETFONT,
                       reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return 0;
    // A click on the button goes to the button's own window and comes back as this message, so it
    // does not raise "press" or "release".
    case WM_COMMAND:
        if (player && LOWORD(wParam) == kReturnButton && HIWORD(wParam) == BN_CLICKED)
            player->FireCommand("return", "");
        return 0;
    case WM_LBUTTONDOWN:
        if (player) player->FireCommand("press", "press");
        return 0;
    case WM_LBUTTONUP:
        if (player) player->FireCommand("release", "release");
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (player) player->Paint(dc);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        ::RemovePropA(hwnd, loom::web::kDispatchProperty);
        // Other holders may keep the object alive, so m_hwnd is cleared first; Release may delete
        // the player, which must not be used afterwards.
        if (player) {
            player->m_hwnd = nullptr;
            player->Release(); // the window's reference
        }
        break;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Kept for registering the window class and creating the windows, which need this DLL's
    // instance and not the program's.
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

// Creates the control of clsid (only the Flash player is here) as a child
// window; its IDispatch is the window's kDispatchProperty.
extern "C" __declspec(dllexport) HWND
    LoomCreateControl(const CLSID* clsid, HWND parent, const char* windowName, DWORD style,
                      const RECT* rect, UINT id) {
    // The class is registered last, only once the arguments have passed.
    if (!clsid || !::IsEqualCLSID(*clsid, loom::web::kFlashClsid) || !parent || !rect ||
        !loom::web::RegisterStandinClass(g_module, kClassName, PlayerProc, 0))
        return nullptr;
    // Created with one reference, which passes to the window.
    auto* player = new Player;
    // The player travels as the creation parameter and comes out as a void pointer in WM_NCCREATE,
    // so it must be passed as a Player pointer, the type it is cast back to.
    HWND hwnd = ::CreateWindowExA(
        0, kClassName, windowName ? windowName : "", style | WS_CHILD | WS_CLIPCHILDREN, rect->left,
        rect->top, rect->right - rect->left, rect->bottom - rect->top, parent,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), g_module, player);
    if (!hwnd && !player->m_hwnd) player->Release(); // never reached its window
    return hwnd;
}
