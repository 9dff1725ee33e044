/*
 * Opens boxes through the library's export and works out independently how they should be laid
 * out. RunBox blocks its caller in the export until the box is answered, so finding, focusing and
 * answering it has to happen inside drive, which hands the box thread's id to WaitForBox and
 * FocusControl. MeasureLine supplies the text sizes that LineOfWidth searches with and that
 * callers pass on to ExpectedLayout.
 */
#include "box_fixture.h"

#include <atomic>
#include <thread>

namespace boxtest {

HMODULE Library() {
    static HMODULE module = ::LoadLibraryA("qtzWickbox.dll");
    return module;
}

MyMessageBoxFn Export() {
    return reinterpret_cast<MyMessageBoxFn>(
        reinterpret_cast<void*>(::GetProcAddress(Library(), "MyMessageBox")));
}

int RunBox(const std::function<void(DWORD)>& drive, const char* text, const char* caption,
           UINT type, int timeoutSeconds, CWnd* parent) {
    const DWORD thread = ::GetCurrentThreadId();
    std::atomic<bool> returned{false};
    std::thread driver([&] {
        drive(thread);
        if (!wintest::WaitFor([&] { return returned.load(); }, 20000)) {
            // Closing is repeated until the export has really returned, because one dialog may be
            // nested inside another's modal loop. Without it a box left unanswered would block
            // both the export and the join below.
            while (!returned) {
                for (HWND box : wintest::ThreadWindows(thread, "#32770", false))
                    ::PostMessageA(box, WM_CLOSE, 0, 0);
                ::Sleep(100);
            }
        }
    });
    const int result = Export()(text, caption, type, timeoutSeconds, parent);
    returned = true;
    driver.join();
    return result;
}

HWND WaitForBox(DWORD thread, const std::vector<HWND>& known, int timeoutMs) {
    HWND found = nullptr;
    wintest::WaitFor(
        [&] {
            for (HWND box : wintest::ThreadWindows(thread)) {
                bool seen = false;
                for (HWND k : known)
                    seen = seen || k == box;
                if (!seen) {
                    found = box;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool FocusControl(DWORD thread, HWND box, int controlId) {
    HWND control = ::GetDlgItem(box, controlId);
    ::PostMessageA(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return wintest::WaitFor([&] { return wintest::FocusOf(thread) == control; }, 5000);
}

SIZE MeasureLine(const std::string& text) {
    HFONT font = ::CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               FF_SWISS, "Arial");
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT r = {0, 0, 0, 0};
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string LineOfWidth(int width) {
    const char kChars[] = "il1.|tfjrI-xaeo0WMHnu";
    for (char a : kChars) {
        for (char b : kChars) {
            if (!a || !b) continue;
            const int wa = MeasureLine(std::string(1, a)).cx;
            const int wb = MeasureLine(std::string(1, b)).cx;
            for (int na = 0; wa > 0 && na * wa <= width; ++na) {
                // The first character fills na * wa pixels and the second has to fill the rest
                // exactly. For width 100 with widths 3 and 7, na = 3 leaves 91, so 3 + 13
                // characters fit. The finished line is measured again, since single widths need
                // not add up.
                const int rest = width - na * wa;
                if (wb <= 0 || rest % wb != 0) continue;
                std::string line = std::string(na, a) + std::string(rest / wb, b);
                if (!line.empty() && MeasureLine(line).cx == width) return line;
            }
        }
    }
    return "";
}

Layout ExpectedLayout(int textW, int textH, UINT type, int timeoutSeconds) {
    const int cornerW = 8, titleH = 34, bottomH = 7, iconW = 49, iconH = 45, btnW = 71, btnH = 19;
    const bool yesNo = (type & 4) != 0, icon = (type & 0x30) == 0x30;
    const bool countdown = timeoutSeconds > 0;
    Layout l{};
    l.innerW = textW + 28;
    l.innerH = textH + btnH + 28 + (countdown ? 28 : 0);
    if (icon) {
        l.innerW += iconW + 14;
        // A 17 pixel text beside the 45 pixel icon gains 28 here. With a countdown the 28 pixels
        // added above already bring such a text to the icon's height, so nothing more is added.
        if (!countdown && textH < iconH) l.innerH += iconH - textH;
    }
    // Room for the buttons and their margins: 184 pixels for two, 99 for one.
    const int minimum = yesNo ? 2 * btnW + 42 : btnW + 28;
    if (l.innerW < minimum) l.innerW = minimum;
    l.width = l.innerW + 2 * cornerW;
    l.height = l.innerH + titleH + bottomH;
    l.buttonY = l.height - btnH - 16;
    l.okX = (l.width - btnW) / 2;
    l.yesX = (l.width - 2 * btnW - 14) / 2;
    l.noX = l.yesX + btnW + 14;
    return l;
}

wintest::Image SkinBitmap(UINT resource) {
    HBITMAP bitmap = ::LoadBitmapA(Library(), MAKEINTRESOURCEA(resource));
    wintest::Image image = wintest::ReadBitmap(bitmap);
    ::DeleteObject(bitmap);
    return image;
}

} // namespace boxtest
