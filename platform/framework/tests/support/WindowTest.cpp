/*
 * Drives and inspects windows from a test, in its own process or another one. Waiting rests on one
 * polling loop that can keep the caller's messages flowing. Window searches hand a state struct to
 * an enumeration callback, which filters the windows and collects handles. Captures copy a device
 * context into a 32-bit bitmap and give an Image of 0x00RRGGBB pixels, which can be cropped or
 * written as a PNG built by hand, with zlib used just for the chunk checksums. The remaining
 * helpers count threads and GDI objects, post keys, end programs and prepare the output folder.
 */
#include "WindowTest.h"

#include "DibPixels.h"

#include <tlhelp32.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>

namespace wintest {

namespace {

// The longest pause between two cheap looks of a long wait.
constexpr std::chrono::milliseconds kSlowLook(50);

// Dispatches the calling thread's messages.
void PumpMessages() {
    MSG msg;
    // The null window takes in messages for every window of this thread as well as those posted to
    // the thread itself.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

} // namespace

// The condition is looked at before the clock, so even a timeout of 0 gives it one look, and a
// condition that turns true during the last look still counts.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs, bool pump) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto lookStart = Clock::now();
        if (condition()) return true;
        const auto lookEnd = Clock::now();
        if (lookEnd >= end) return false;
        // A look that asks another program's windows goes through the Wine
        // server, which the programs under test share: looking without a
        // pause would keep it busy answering the test. Each pause is at
        // least twice the look, so the test asks a third of the time at
        // most. A cheap look comes back every 5 ms at first; a wait that
        // has lasted a while, and so waits for a slow step, looks every
        // twentieth of the time waited so far, every 50 ms at most.
        const auto waited = lookEnd - start;
        // After 400 ms, a look of 1 ms gives max(5, 20, 2) = 20 ms of pause; a look of 30 ms gives
        // 60 ms, since the 50 ms cap does not apply to the doubled look time.
        const auto pause = std::max<Clock::duration>(
            {std::chrono::milliseconds(5), std::min<Clock::duration>(waited / 20, kSlowLook),
             2 * (lookEnd - lookStart)});
        // Cutting the pause at the deadline leaves room for a final look there instead of sleeping
        // past it.
        const auto pauseEnd = std::min(end, lookEnd + pause);
        if (!pump) {
            std::this_thread::sleep_until(pauseEnd);
            continue;
        }
        // Messages sent to this thread's windows are answered during the
        // pause, not after it.
        for (auto now = Clock::now(); now < pauseEnd; now = Clock::now()) {
            PumpMessages();
            // The cast drops fractions, so 0.4 ms left becomes 0; the 1 added below makes the wait
            // really block rather than spin.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(pauseEnd - now).count();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1,
                                        QS_ALLINPUT);
        }
        // Dispatches what arrived as the pause ran out, so the next look sees its effects.
        PumpMessages();
    }
}

namespace {

// Carries the filter into CollectProgramWindow and the matches back out, through the callback's
// LPARAM.
struct ProgramWindows {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectProgramWindow(HWND hwnd, LPARAM lParam) {
    auto* state = reinterpret_cast<ProgramWindows*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner == state->processId && (!state->visibleOnly || ::IsWindowVisible(hwnd)))
        state->found.push_back(hwnd);
    // Returning FALSE would stop the enumeration at this window.
    return TRUE;
}

} // namespace

int ThreadCount(DWORD processId) {
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // check in the loop.
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == processId) ++count;
    ::CloseHandle(snapshot);
    return count;
}

std::vector<HWND> ProcessWindows(DWORD processId, bool visibleOnly) {
    ProgramWindows windows{processId, visibleOnly, {}};
    // Id 0, as for a program that has not started, gives an empty list.
    if (processId) ::EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

bool EndProgram(HANDLE process, DWORD processId, int ms) {
    const DWORD start = ::GetTickCount();
    // A zero timeout only asks whether the process has ended; the wait at the bottom of the loop
    // does the pausing and returns early when it ends.
    while (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0.
        if (static_cast<int>(::GetTickCount() - start) >= ms) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 10000);
            return false;
        }
        // The windows are listed anew in each round, so a box opened by the last Close is found.
        // Requests are posted, not sent, so a hung program cannot block the test.
        for (HWND hwnd : ProcessWindows(processId)) {
            // A box that asks whether to leave gets the player's yes (the
            // table asks so when closed); closing the box would answer no.
            HWND yes = ::GetDlgItem(hwnd, IDYES);
            // Another kind of control may carry the id IDYES, so the class is checked before it is
            // clicked.
            char kind[16] = "";
            if (yes && ::IsWindowVisible(yes) && ::GetClassNameA(yes, kind, sizeof(kind)) &&
                lstrcmpiA(kind, "Button") == 0)
                ::PostMessageA(yes, BM_CLICK, 0, 0);
            else
                ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        ::WaitForSingleObject(process, 500);
    }
    return true;
}

namespace {

struct EnumState {
    const char* className;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
    auto* state = reinterpret_cast<EnumState*>(lParam);
    char name[64] = {};
    ::GetClassNameA(hwnd, name, sizeof(name));
    // A null className accepts every class; the comparison ignores case.
    if (state->className && lstrcmpiA(name, state->className) != 0) return TRUE;
    if (state->visibleOnly && !::IsWindowVisible(hwnd)) return TRUE;
    state->found.push_back(hwnd);
    return TRUE;
}

// PNG stores its integers with the high byte first: 0x0102 becomes 00 00 01 02.
void PutBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data. An empty chunk
// such as IEND therefore has length 0 but still a CRC over its four type letters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

} // namespace

std::vector<HWND> ThreadWindows(DWORD thread, const char* className, bool visibleOnly) {
    EnumState state{className, visibleOnly, {}};
    ::EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

std::vector<HWND> ChildWindows(HWND parent, const char* className, bool visibleOnly) {
    EnumState state{className, visibleOnly, {}};
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

HWND FocusOf(DWORD thread) {
    // Asks about a given thread, where GetFocus would answer for the caller's own; cbSize must be
    // set or the call fails.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

void PostKey(HWND window, UINT key) {
    // In lParam the low word is the repeat count 1 and the scan code starts at bit 16. The release
    // also sets bits 30 and 31, for a key that was down and is going up: scan code 0x1C gives
    // 0x001C0001, then 0xC01C0001.
    const UINT scan = ::MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    ::PostMessageA(window, WM_KEYDOWN, key, 1 | (scan << 16));
    ::PostMessageA(window, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

RECT RectIn(HWND window, HWND reference) {
    // Both rectangles are in screen coordinates and include the frame: a window at (120, 80)
    // against a reference at (100, 50) starts at (20, 30).
    RECT r{}, ref{};
    ::GetWindowRect(window, &r);
    ::GetWindowRect(reference, &ref);
    ::OffsetRect(&r, -ref.left, -ref.top);
    return r;
}

namespace {

// The pixels of source's area at (x, y), width by height.
Image CopyPixels(HDC source, int x, int y, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO bi = loom::TopDownDib32(width, height);
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the bits are read directly
    // through this pointer.
    const auto* p = static_cast<const uint32_t*>(bits);
    // The top byte of a 32-bit pixel holds no colour, so it is cleared to let pixels compare equal
    // by colour alone.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = p[i] & 0xFFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    return image;
}

} // namespace

Image CaptureWindow(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    // The window DC has its origin at the frame's corner, so copying from (0, 0) takes in the
    // caption and borders.
    HDC source = ::GetWindowDC(window);
    Image image = CopyPixels(source, 0, 0, r.right - r.left, r.bottom - r.top);
    ::ReleaseDC(window, source);
    return image;
}

Image CaptureScreen(const RECT& r) {
    HDC screen = ::GetDC(nullptr);
    Image image = CopyPixels(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ::ReleaseDC(nullptr, screen);
    return image;
}

Image ReadBitmap(HBITMAP bitmap) {
    Image image;
    BITMAP info{};
    // A handle that is not a GDI object yields an empty 0 by 0 image.
    if (!::GetObjectA(bitmap, sizeof(info), &info)) return image;
    loom::ReadDibPixels(bitmap, image.width, image.height, image.pixels);
    return image;
}

Image Crop(const Image& image, int x, int y, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // The result keeps the size asked for; what lies past the right or bottom edge stays
            // 0, black. Taking 10 columns at x = 15 from an image 20 wide copies 5.
            if (x + col < image.width && y + row < image.height)
                out.pixels[static_cast<size_t>(row) * width + col] =
                    image.pixels[static_cast<size_t>(y + row) * image.width + x + col];
        }
    }
    return out;
}

namespace {

// The live GDI objects by kind (GetObjectType's codes 1..14). Wine keeps no
// count, but it resolves a handle given by its table index alone to the live
// object at that index.
std::array<int, 15> LiveGdiObjectsByKind() {
    std::array<int, 15> counts{};
    for (ULONG_PTR index = 1; index < 0x10000; ++index) {
        const DWORD type = ::GetObjectType(reinterpret_cast<HGDIOBJ>(index));
        // Type 0 means no live object at this index.
        if (type > 0 && type < counts.size()) ++counts[type];
    }
    return counts;
}

} // namespace

int CountGdiObjects() {
    // A count of 0 is taken to mean that the system keeps none, and the handle table is scanned
    // instead.
    const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted > 0) return static_cast<int>(counted);
    const std::array<int, 15> counts = LiveGdiObjectsByKind();
    return std::accumulate(counts.begin(), counts.end(), 0);
}

std::string GdiObjectKinds() {
    if (::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) > 0) return std::string();
    // Indexed by GetObjectType's code, so the order matters; the empty first entry stands for the
    // unused code 0.
    static const char* const kNames[] = {
        "",       "PEN",      "BRUSH", "DC",     "METADC",    "PAL",         "FONT",      "BITMAP",
        "REGION", "METAFILE", "MEMDC", "EXTPEN", "ENHMETADC", "ENHMETAFILE", "COLORSPACE"};
    const std::array<int, 15> counts = LiveGdiObjectsByKind();
    std::string text;
    for (size_t type = 1; type < counts.size(); ++type)
        if (counts[type] > 0)
            text += std::string(text.empty() ? "" : " ") + kNames[type] + " " +
                    std::to_string(counts[type]);
    return text;
}

bool SavePng(const Image& image, const std::string& path) {
    // Raw rows (filter 0) in stored deflate blocks of at most 65535 bytes.
    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    std::string z = "\x78\x01";
    // The test for at == 0 lets empty data still produce one block, since the stream needs a final
    // one.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        // A stored block starts with its final flag, then its length and the length's complement,
        // low byte first. 70000 bytes make blocks of 65535 and 4465, the second flagged as last.
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>((n >> 8) & 0xFF);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    // The zlib stream ends with the Adler-32 sum of the uncompressed bytes, high byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", "");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose runs first so that the file is closed even after a short write, and its own failure
    // to flush counts too.
    return std::fclose(f) == 0 && ok;
}

std::string OutputDir(const char* sub) {
    const char* base = std::getenv("VESK_TEST_OUTPUT");
    std::string dir = base && *base ? base : ".";
    // Wine maps drive Z: to the Unix root by default, so /tmp/out becomes Z:\tmp\out.
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    for (char& c : dir) {
        if (c == '/') c = '\\';
    }
    if (dir.back() != '\\') dir += '\\';
    dir += sub;
    // Create each level.
    for (size_t i = 3; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '\\')
            ::CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
    }
    return dir + "\\";
}

} // namespace wintest
