// The message box through the library's export, in real windows: layout,
// shape, keys, countdown, replacement by a second box, boxes of two threads,
// owners, and what it looks like.
#include "box_fixture.h"

#include "Loomframe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <commctrl.h>

using boxtest::ExpectedLayout;
using boxtest::RunBox;
using boxtest::WaitForBox;
using Clock = std::chrono::steady_clock;

namespace {

const char kCaption[] = "\xCC\xE1\xCA\xBE"; // 提示
const char kNetworkError[] =                // 你的网络发生错误\n,请重新进入房间!
    "\xC4\xE3\xB5\xC4\xCD\xF8\xC2\xE7\xB7\xA2\xC9\xFA\xB4\xED\xCE\xF3\n,"
    "\xC7\xEB\xD6\xD8\xD0\xC2\xBD\xF8\xC8\xEB\xB7\xBF\xBC\xE4!";
const char kLeaveTable[] = "\xC8\xB7\xB6\xA8\xD2\xAA\xC0\xEB\xBF\xAA\xD3\xCE\xCF\xB7\xC2\xF0?";
// 确定要离开游戏吗?

constexpr int kOk = 1, kCancel = 2, kYesId = 6, kNoId = 7;

RECT Rect(HWND window) {
    // Zeroed first, so a window that is already gone gives an empty rectangle and the size checks
    // fail instead of comparing garbage.
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

bool Visible(HWND box, int id) {
    // IsWindowVisible also looks at the parents, so a button counts as shown only while its box is
    // on screen. Callers therefore have to ask before they answer the box.
    return ::IsWindowVisible(::GetDlgItem(box, id)) != FALSE;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pixels of the countdown's red (pure red, anti-aliased toward the white
// body) inside a rectangle; grey and black text never counts.
int RedPixels(const wintest::Image& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            COLORREF c = image.At(x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            // Red has to stand out from both other channels, which have to stay close together. A
            // half blend toward white, (255, 128, 128), counts; a faint edge such as (255, 220,
            // 220) does not, since it differs by just 35, and grey has no difference at all.
            if (r >= 200 && r - g >= 50 && r - b >= 50 && std::abs(g - b) <= 12) ++count;
        }
    }
    return count;
}

// Counts pixels with all three channels below 80 in a rectangle whose right and bottom edges are
// excluded. The countdown's red has a high red channel and so does not pass for dark text.
int DarkPixels(const wintest::Image& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            COLORREF c = image.At(x, y);
            if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) ++count;
        }
    }
    return count;
}

// The box, painted: waits until the first line's area holds text.
wintest::Image CapturePainted(HWND box) {
    wintest::Image image;
    // The result of the wait is ignored: after 5 seconds without dark pixels the last capture is
    // returned as it is, and the caller's own checks have to notice.
    wintest::WaitFor(
        [&] {
            ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            image = wintest::CaptureWindow(box);
            // The margins leave out the 8 pixel side frames, the 34 pixel title band and the
            // buttons, whose top lies 35 pixels above the lower edge. A button label or the
            // caption alone therefore does not end the wait.
            return DarkPixels(image, 8, 34, image.width - 8, image.height - 40) > 0;
        },
        5000);
    return image;
}

// ---- the export -------------------------------------------------------------

TEST(Wickbox, IsExportedUnderItsPlainName) {
    // Export looks the function up in this module, so a failed load ends the test here and is not
    // reported as a missing name.
    ASSERT_NE(boxtest::Library(), nullptr);
    EXPECT_NE(boxtest::Export(), nullptr);
}

// ---- layout -----------------------------------------------------------------

TEST(Wickbox, OneLineOfHundredPixelsMakesA144By105OkBox) {
    const std::string line = boxtest::LineOfWidth(100);
    ASSERT_FALSE(line.empty());
    // The expected height of 105 is built on this value, so another font height would make the
    // later numbers meaningless.
    ASSERT_EQ(boxtest::MeasureLine(line).cy, 14) << "the text font is not 14 pixels high here";
    RECT box{}, ok{};
    // Each flag starts at the value its check rejects. A driver that returns early because no box
    // came up therefore fails the test.
    bool yesShown = true, noShown = true, okShown = false, okFocused = false;
    // The driver writes the captured variables on its own thread. RunBox joins that thread before
    // it returns, so they can be read below without a lock.
    const int result = RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            box = Rect(h);
            ok = wintest::RectIn(::GetDlgItem(h, kOk), h);
            okShown = Visible(h, kOk);
            yesShown = Visible(h, kYesId);
            noShown = Visible(h, kNoId);
            // The box sets its focus while it starts up, possibly after its window has been found,
            // so this polls instead of looking once.
            okFocused = wintest::WaitFor(
                [&] { return wintest::FocusOf(thread) == ::GetDlgItem(h, kOk); }, 3000);
            wintest::PostKey(::GetDlgItem(h, kOk), VK_RETURN);
        },
        line.c_str(), kCaption, 0, 0);
    EXPECT_EQ(result, kOk);
    // 100 pixels of text, 28 of margins and two 8 pixel corners make 144. In height, 14 + 3 for
    // the line, 19 for the button, 28 of margins, 34 for the title and 7 for the lower band make
    // 105.
    EXPECT_EQ(Width(box), 144);
    EXPECT_EQ(Height(box), 105);
    EXPECT_EQ(ok.left, (144 - 71) / 2);
    EXPECT_EQ(ok.top, 105 - 19 - 16);
    EXPECT_EQ(Width(ok), 71);
    EXPECT_EQ(Height(ok), 19);
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(yesShown);
    EXPECT_FALSE(noShown);
    EXPECT_TRUE(okFocused);
}

struct LayoutCase {
    const char* name;
    const char* text;
    UINT type;
    int timeout;
    int lines; // lines the text makes
};

TEST(Wickbox, LaysOutBoxesByItsRules) {
    // The type is read as bits: 4 selects yes/no, so 0x5 does too, and an icon needs both bits of
    // 0x30, so 0x10 alone shows none. A time-out of zero or less counts as no countdown.
    const LayoutCase cases[] = {
        {"yes/no, two lines", kNetworkError, 4, 0, 2},
        {"yes/no and icon", kLeaveTable, 0x34, 0, 1},
        {"ok and icon, countdown", kLeaveTable, 0x30, 5, 1},
        {"icon bits apart give no icon", kLeaveTable, 0x10, 0, 1},
        {"0x5 is yes/no", "x", 0x5, 0, 1},
        {"empty line dropped", "first\n\nsecond", 0, 0, 2},
        {"empty text: minimum width", "", 0, 0, 0},
        {"null text", nullptr, 4, 0, 0},
        {"negative time-out is none", "abc", 0, -5, 1},
        {"long line widens", "a line that is rather longer than the minimum width of a box", 0, 0,
         1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        int textW = 0, textH = 0;
        std::string text = c.text ? c.text : "";
        size_t from = 0;
        int lines = 0;
        // Splits at line feeds and skips empty pieces, so "first\n\nsecond" gives two lines. The
        // <= lets an empty text pass through once with an empty piece, which leaves zero lines and
        // a zero size.
        while (from <= text.size()) {
            size_t end = text.find('\n', from);
            std::string piece =
                text.substr(from, end == std::string::npos ? std::string::npos : end - from);
            if (!piece.empty()) {
                SIZE s = boxtest::MeasureLine(piece);
                textW = std::max<int>(textW, s.cx);
                // The widest line decides the width, while each line adds its own height and 3
                // pixels of spacing, the last one included.
                textH += s.cy + 3;
                ++lines;
            }
            if (end == std::string::npos) break;
            from = end + 1;
        }
        // Checks the splitting above against the count in the table before any layout is derived
        // from it.
        ASSERT_EQ(lines, c.lines);
        const boxtest::Layout want = ExpectedLayout(textW, textH, c.type, c.timeout);
        RECT box{}, yes{}, no{}, ok{};
        bool yesNoShown = false, okShown = true;
        const int result = RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                box = Rect(h);
                yes = wintest::RectIn(::GetDlgItem(h, kYesId), h);
                no = wintest::RectIn(::GetDlgItem(h, kNoId), h);
                ok = wintest::RectIn(::GetDlgItem(h, kOk), h);
                yesNoShown = Visible(h, kYesId) && Visible(h, kNoId);
                okShown = Visible(h, kOk);
                ::PostMessageA(h, WM_CLOSE, 0, 0);
            },
            c.text, kCaption, c.type, c.timeout);
        // Closing answers with cancel for yes/no boxes as well. A countdown that ran out before
        // the driver had finished would give OK or no, and so would show up here.
        EXPECT_EQ(result, kCancel);
        EXPECT_EQ(Width(box), want.width);
        EXPECT_EQ(Height(box), want.height);
        // Positions are compared just for the buttons that the type shows.
        if (c.type & 4) {
            EXPECT_TRUE(yesNoShown);
            EXPECT_FALSE(okShown);
            EXPECT_EQ(yes.left, want.yesX);
            EXPECT_EQ(no.left, want.noX);
            EXPECT_EQ(yes.top, want.buttonY);
            EXPECT_EQ(no.top, want.buttonY);
            EXPECT_EQ(Width(yes), 71);
            EXPECT_EQ(Height(no), 19);
        } else {
            EXPECT_TRUE(okShown);
            EXPECT_FALSE(yesNoShown);
            EXPECT_EQ(ok.left, want.okX);
            EXPECT_EQ(ok.top, want.buttonY);
        }
    }
}

// ---- shape ------------------------------------------------------------------

// The shape the rules give: inner rectangle, bands, corners without their
// magenta pixels.
bool InShape(int x, int y, int innerW, int innerH) {
    // Static because this function is called once for each pixel of a window, and reading four
    // bitmaps from the library each time would be far too slow.
    static const wintest::Image corners[] = {boxtest::SkinBitmap(1034), boxtest::SkinBitmap(1032),
                                             boxtest::SkinBitmap(1043), boxtest::SkinBitmap(1041)};
    const int cw = 8, th = 34, bw = 8, bh = 7;
    const int w = innerW + 2 * cw, h = innerH + th + bh;
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // The index picks from corners, in the order top left, bottom left, top right, bottom right.
    // The positions are relative to the window's own upper left corner.
    struct Place {
        int index, left, top;
    } places[] = {{0, 0, 0},
                  {1, 0, innerH + th},
                  {2, innerW + cw, 0},
                  {3, 2 * cw + innerW - bw, innerH + th}};
    // A magenta pixel does not return false at once but falls through to the rectangles below.
    // Those leave the four corner areas uncovered, so it ends up outside the shape.
    for (const Place& p : places) {
        const wintest::Image& c = corners[p.index];
        if (x >= p.left && x < p.left + c.width && y >= p.top && y < p.top + c.height &&
            c.At(x - p.left, y - p.top) != RGB(255, 0, 255))
            return true;
    }
    // The body, the title band, the left side, the lower band and the right side. Like window
    // regions, they exclude their right and bottom edges, so neighbours meet without overlapping.
    const RECT parts[] = {{cw, th, cw + innerW, th + innerH},
                          {cw, 0, innerW + cw, th},
                          {0, th, cw, innerH + th},
                          {bw, innerH + th, 2 * cw + innerW - bw, th + innerH + bh},
                          {innerW + cw, th, innerW + 2 * cw, innerH + th}};
    for (const RECT& r : parts) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

TEST(Wickbox, ItsWindowTakesTheShapeOfTheSkin) {
    for (UINT type : {0u, 0x34u}) {
        SCOPED_TRACE(type);
        // The text is a single line, so its measured height plus the 3 pixels of line spacing is
        // the whole text height that the layout needs.
        const SIZE text = boxtest::MeasureLine(kLeaveTable);
        const boxtest::Layout want = ExpectedLayout(text.cx, text.cy + 3, type, 0);
        int mismatches = 0, inside = 0, firstX = -1, firstY = -1;
        RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                HRGN region = ::CreateRectRgn(0, 0, 0, 0);
                // GetWindowRgn copies the window's region into the one created above, which
                // therefore has to exist first and be deleted afterwards. It reports ERROR for a
                // window without a region, and the -1 set in that case fails the test.
                if (::GetWindowRgn(h, region) != ERROR) {
                    // Two pixels beyond each edge are tested too, where InShape is false, so a
                    // region that spills over the expected size is caught.
                    for (int y = -2; y < want.height + 2; ++y) {
                        for (int x = -2; x < want.width + 2; ++x) {
                            const bool got = ::PtInRegion(region, x, y) != FALSE;
                            inside += got;
                            if (got != InShape(x, y, want.innerW, want.innerH)) {
                                // Keeps the position of the first mismatch for the failure
                                // message, while the count goes on.
                                if (!mismatches++) firstX = x, firstY = y;
                            }
                        }
                    }
                } else {
                    mismatches = -1;
                }
                ::DeleteObject(region);
                wintest::PostKey(h, VK_ESCAPE);
            },
            kLeaveTable, kCaption, type, 0);
        EXPECT_EQ(mismatches, 0) << "first at " << firstX << "," << firstY;
        // The rounded corners are cut off: fewer pixels than the rectangle.
        EXPECT_GT(inside, want.width * want.height * 9 / 10);
        // These bounds also catch the case where no box came up: mismatches would then still be 0,
        // but inside would be 0 as well and miss the lower bound. The upper one fails for a plain
        // rectangular region.
        EXPECT_LT(inside, want.width * want.height);
        EXPECT_FALSE(InShape(0, 0, want.innerW, want.innerH));
    }
}

// ---- keys -------------------------------------------------------------------

struct KeyCase {
    const char* name;
    UINT type;
    int focus; // the control with the focus when the key comes
    bool move; // the driver moves the focus there (else the box put it there)
    // Also selects how the driver answers: WM_CLOSE is posted to the box, BN_CLICKED stands for a
    // mouse click and is not sent as a message, and anything else is treated as a key press.
    UINT message;
    // A virtual key, or the id of the button to press when message is BN_CLICKED.
    WPARAM key;
    int expected;
};

TEST(Wickbox, AnswersKeysAndClosing) {
    const KeyCase cases[] = {
        {"enter on OK", 0, kOk, false, WM_KEYDOWN, VK_RETURN, kOk},
        {"space on OK", 0, kOk, false, WM_KEYDOWN, VK_SPACE, kOk},
        {"enter on yes", 4, kYesId, false, WM_KEYDOWN, VK_RETURN, kYesId},
        {"space on yes", 4, kYesId, false, WM_KEYDOWN, VK_SPACE, kYesId},
        {"enter on no", 4, kNoId, true, WM_KEYDOWN, VK_RETURN, kNoId},
        {"space on no", 4, kNoId, true, WM_KEYDOWN, VK_SPACE, kNoId},
        {"escape, yes/no", 4, kYesId, false, WM_KEYDOWN, VK_ESCAPE, kCancel},
        {"escape, OK", 0, kOk, false, WM_KEYDOWN, VK_ESCAPE, kCancel},
        {"closing", 0x34, kYesId, false, WM_CLOSE, 0, kCancel},
        {"click on no", 4, kYesId, false, BN_CLICKED, kNoId, kNoId},
        {"click on yes", 4, kYesId, false, BN_CLICKED, kYesId, kYesId},
        {"click on OK", 0, kOk, false, BN_CLICKED, kOk, kOk},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool focused = false;
        const int result = RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                HWND control = ::GetDlgItem(h, c.focus);
                // Without move the driver just waits for the focus the box chose itself, so these
                // rows also check that it starts on OK or yes. The key is sent afterwards, as
                // enter and space act on the focused button.
                focused = c.move ? boxtest::FocusControl(thread, h, c.focus)
                                 : wintest::WaitFor(
                                       [&] { return wintest::FocusOf(thread) == control; }, 3000);
                if (c.message == WM_CLOSE) {
                    ::PostMessageA(h, WM_CLOSE, 0, 0);
                } else if (c.message == BN_CLICKED) {
                    // A real click: button down and up inside the button.
                    HWND button = ::GetDlgItem(h, static_cast<int>(c.key));
                    ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
                    ::PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 8));
                } else {
                    wintest::PostKey(control, static_cast<UINT>(c.key));
                }
            },
            kNetworkError, kCaption, c.type, 0);
        // Checked apart from the result, because a key posted straight to a button could give the
        // right answer even if the focus never got there.
        EXPECT_TRUE(focused);
        EXPECT_EQ(result, c.expected);
    }
}

// ---- countdown --------------------------------------------------------------

TEST(Wickbox, CountdownAnswersByItself) {
    struct Case {
        UINT type;
        int expected;
    } cases[] = {{0, kOk}, {4, kNoId}, {0x34, kNoId}};
    // A box with just OK answers OK when its time runs out, and a yes/no box answers no, with or
    // without the icon.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto start = Clock::now();
        // The driver finds the box and leaves it alone. RunBox starts closing dialogs only 20
        // seconds later, far beyond the 2 second countdown, so the answer has to come from the box
        // itself.
        const int result =
            RunBox([](DWORD thread) { WaitForBox(thread); }, kNetworkError, nullptr, c.type, 2);
        const double seconds = SecondsSince(start);
        EXPECT_EQ(result, c.expected);
        // The lower bound allows for timer granularity. The upper one leaves room for creating the
        // window, which is part of the measured time.
        EXPECT_GE(seconds, 1.8);
        EXPECT_LT(seconds, 6.0);
    }
}

TEST(Wickbox, CountdownShowsTheSecondsLeftInRed) {
    wintest::Image first, later, plain;
    RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            first = CapturePainted(h);
            ::Sleep(1300);
            // 1.3 seconds is more than one tick, so at least one second has gone from the display,
            // while the 30 second countdown is still far from answering.
            later = CapturePainted(h);
            wintest::PostKey(h, VK_ESCAPE);
        },
        kLeaveTable, kCaption, 0x34, 30);
    // The same text and type without a time-out, as the comparison for red pixels that do not come
    // from a countdown.
    RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            plain = CapturePainted(h);
            wintest::PostKey(h, VK_ESCAPE);
        },
        kLeaveTable, kCaption, 0x34, 0);
    ASSERT_GT(first.width, 0);
    ASSERT_GT(plain.width, 0);
    // Red digits in the body, right of the icon and above the buttons; none
    // without a countdown.
    const int left = 8 + 14 + 49 + 4, body = first.height - 19 - 16;
    // left is 75, four pixels past the icon's right edge at 22 + 49 = 71, so colours in the icon
    // cannot be taken for digits. body is the top of the buttons.
    EXPECT_GT(RedPixels(first, left, 34, first.width - 10, body), 10);
    EXPECT_EQ(RedPixels(plain, left, 34, plain.width - 10, plain.height - 35), 0);
    // "(30)" became "(29)".
    int changed = 0;
    for (int y = 34; y < body; ++y)
        for (int x = left; x < first.width - 10; ++x)
            changed += first.At(x, y) != later.At(x, y);
    // The captures come from one box of unchanged size and text, so they can be compared pixel by
    // pixel. It is enough that something in the body differs.
    EXPECT_GT(changed, 0);
}

TEST(Wickbox, NoTimeoutMeansNoCountdown) {
    for (int timeout : {0, -5}) {
        SCOPED_TRACE(timeout);
        bool stillUp = false;
        const int result = RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                ::Sleep(1500);
                stillUp = ::IsWindowVisible(h) != FALSE;
                // Answered with yes, because a countdown would have answered no. The result thus
                // tells the driver's key from an automatic answer.
                wintest::PostKey(::GetDlgItem(h, kYesId), VK_RETURN);
            },
            "abc", nullptr, 4, timeout);
        EXPECT_TRUE(stillUp);
        EXPECT_EQ(result, kYesId);
    }
}

// ---- a second box -----------------------------------------------------------

// The second box is opened by a timer of the first box's thread, so that it
// runs nested inside the first box's modal loop, as a table timer does.
struct Nested {
    // A timer callback gets no pointer of the caller's, so the data passes through statics. The
    // test has to reset them before each case.
    static inline UINT type = 0;
    static inline int result = 0;
    static inline bool opened = false;
    static inline Clock::time_point closed;

    static void CALLBACK Open(HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        // KillTimer does not remove a WM_TIMER that is already queued, and the modal loop started
        // below would dispatch it. The flag is set before the box opens, so such a late call opens
        // no third box.
        if (opened) return;
        opened = true;
        // Blocks here, on the first box's thread and inside its loop, until the second box is
        // answered.
        result = boxtest::Export()("second", kCaption, type, 0, nullptr);
        closed = Clock::now();
    }
};

TEST(Wickbox, ASecondBoxHidesTheFirstWhichAnswersASecondLater) {
    struct Case {
        UINT firstType;
        int holdSecondMs; // how long the second box stays up
        int expectedFirst;
    } cases[] = {{0, 100, kOk}, {4, 100, kNoId}, {4, 2500, kNoId}};
    // Held for 100 ms, the second box is gone before the first one answers. Held for 2500 ms, it
    // is still up when the first one's second has passed, which covers both orders.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdSecondMs);
        Nested::type = 4;
        Nested::opened = false;
        Nested::result = 0;
        HWND firstBox = nullptr, secondBox = nullptr;
        bool firstHidden = false;
        Clock::time_point hiddenAt;
        ::SetTimer(nullptr, 0, 200, &Nested::Open);
        // The timer was set on this thread, and it is the first box's modal loop that dispatches
        // it. The second box therefore cannot open before the first one is running.
        const int first = RunBox(
            [&](DWORD thread) {
                firstBox = WaitForBox(thread);
                if (!firstBox) return;
                // The first box is passed as known, otherwise it could be returned again while it
                // is still visible.
                secondBox = WaitForBox(thread, {firstBox});
                if (!secondBox) return;
                firstHidden = wintest::WaitFor([&] { return !::IsWindowVisible(firstBox); }, 2000);
                // Taken after polling, so it lies slightly behind the real moment of hiding. The
                // lower limit of 0.8 seconds below makes up for that.
                hiddenAt = Clock::now();
                ::Sleep(static_cast<DWORD>(c.holdSecondMs));
                boxtest::FocusControl(thread, secondBox, kYesId);
                wintest::PostKey(::GetDlgItem(secondBox, kYesId), VK_RETURN);
            },
            "first", kCaption, c.firstType, 0);
        const auto returned = Clock::now();
        ASSERT_TRUE(firstBox);
        ASSERT_TRUE(secondBox);
        EXPECT_TRUE(firstHidden);
        EXPECT_EQ(Nested::result, kYesId);
        EXPECT_EQ(first, c.expectedFirst);
        // The first answers about a second after it was hidden, and its caller
        // sees the answer only after the second box has closed.
        const double sinceHidden = std::chrono::duration<double>(returned - hiddenAt).count();
        EXPECT_GE(sinceHidden, 0.8);
        // The upper limit grows with the hold time, 4.1 seconds for 100 ms and 6.5 for 2500 ms,
        // because the first call cannot return while the second is still above it on the stack.
        EXPECT_LT(sinceHidden, c.holdSecondMs / 1000.0 + 4.0);
        EXPECT_GE(returned, Nested::closed);
    }
}

// ---- boxes of two threads ---------------------------------------------------

TEST(Wickbox, ABoxOfAnotherThreadLeavesThisThreadsBoxAlone) {
    // Atomic because the other thread writes them while the driver polls. Zero can mark "not
    // started yet", as it is not a valid thread id.
    std::atomic<int> otherResult{0};
    std::atomic<DWORD> otherThread{0};
    std::thread other;
    bool bothShown = false, firstStayed = false, firstStillUp = false;
    const int first = RunBox(
        [&](DWORD thread) {
            HWND mine = WaitForBox(thread);
            if (!mine) return;
            // Started once the first box is up, so that it is the later box which could wrongly
            // hide the earlier one.
            other = std::thread([&] {
                otherThread = ::GetCurrentThreadId();
                otherResult = boxtest::Export()("from another thread", kCaption, 0, 0, nullptr);
            });
            // The export blocks the other thread, so its id has to be published before that call
            // for the driver to find the box.
            wintest::WaitFor([&] { return otherThread != 0; }, 5000);
            HWND theirs = WaitForBox(otherThread);
            bothShown = theirs && ::IsWindowVisible(mine);
            // Well past the second in which a replaced box would answer.
            ::Sleep(1600);
            firstStayed = ::IsWindowVisible(mine) != FALSE;
            // This box is answered with OK and the first one later with escape. An automatic
            // answer of the first box would be OK and so stand out from the expected cancel.
            wintest::PostKey(::GetDlgItem(theirs, kOk), VK_RETURN);
            other.join();
            ::Sleep(1200);
            // Looked at again more than a second after the other box has closed, since closing
            // must not set off a delayed answer either.
            firstStillUp = ::IsWindowVisible(mine) != FALSE;
            wintest::PostKey(mine, VK_ESCAPE);
        },
        "this thread's box", kCaption, 0, 0);
    // Without a first box no thread was started and there is nothing to join. A std::thread still
    // joinable at its destruction would end the process.
    if (other.joinable()) other.join();
    EXPECT_TRUE(bothShown);
    EXPECT_TRUE(firstStayed);
    EXPECT_TRUE(firstStillUp);
    EXPECT_EQ(otherResult, kOk);
    EXPECT_EQ(first, kCancel);
}

// ---- owners -----------------------------------------------------------------

TEST(Wickbox, WithoutParentTheBoxHasNoOwnerAndIsCentredOnTheScreen) {
    // Starts as a value that is not null, so the check for no owner can pass only if the driver
    // really asked the window.
    HWND owner = reinterpret_cast<HWND>(1);
    RECT box{}, work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int result = RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            owner = ::GetWindow(h, GW_OWNER);
            box = Rect(h);
            wintest::PostKey(::GetDlgItem(h, kOk), VK_RETURN);
        },
        kNetworkError, nullptr, 0, 0, nullptr);
    EXPECT_EQ(result, kOk);
    EXPECT_EQ(owner, nullptr);
    // One pixel of tolerance for the integer halving, as an odd difference between box and work
    // area cannot be split evenly.
    EXPECT_NEAR((box.left + box.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

TEST(Wickbox, AParentOwnsTheBoxAndIsDisabledWhileItRuns) {
    // Created on the test's thread, which is also the box's thread, so the box's modal loop serves
    // the parent's messages while the test is blocked in the export.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                RECT{100, 80, 700, 560}, nullptr, 0));
    HWND owner = nullptr;
    bool parentDisabled = false;
    RECT box{};
    const int result = RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            owner = ::GetWindow(h, GW_OWNER);
            // Has to be read while the box is up, since the parent is expected to be enabled again
            // once the call returns.
            parentDisabled = !::IsWindowEnabled(parent.m_hWnd);
            box = Rect(h);
            wintest::PostKey(h, VK_ESCAPE);
        },
        kLeaveTable, kCaption, 4, 0, &parent);
    EXPECT_EQ(result, kCancel);
    EXPECT_EQ(owner, parent.m_hWnd);
    EXPECT_TRUE(parentDisabled);
    EXPECT_TRUE(parent.IsWindowEnabled());
    RECT p = Rect(parent.m_hWnd);
    EXPECT_NEAR((box.left + box.right) / 2, (p.left + p.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (p.top + p.bottom) / 2, 1);
}

// ---- painting does not leak -------------------------------------------------

// The process's GDI objects counted on the box's own thread, between two of
// its messages: never while that thread is in the middle of a paint (its
// countdown repaints every second, whatever the test does), whose back
// buffer, fonts and memory DCs live only until the paint ends.
UINT CountMessage() {
    // A registered message has a number that is unique in the system for its name, so it does not
    // collide with the messages the box uses itself.
    static const UINT message = ::RegisterWindowMessageA("VeskBoxTestCountGdiObjects");
    return message;
}
WNDPROC g_boxProc = nullptr;
std::string g_kinds;
LRESULT CALLBACK CountingProc(HWND h, UINT message, WPARAM w, LPARAM l) {
    if (message == CountMessage()) {
        g_kinds = wintest::GdiObjectKinds();
        // The return value travels back through SendMessage. The text cannot, which is why it is
        // left in g_kinds.
        return wintest::CountGdiObjects();
    }
    return ::CallWindowProcA(g_boxProc, h, message, w, l);
}
// The count, and in kinds the objects by kind.
int CountOnTheBoxThread(HWND box, std::string* kinds) {
    g_boxProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    // SendMessage waits until the box's thread has handled the message, so g_kinds is complete
    // when it is copied below. The old procedure is then put back, so the box runs with its own
    // again between counts.
    const int count = static_cast<int>(::SendMessageA(box, CountMessage(), 0, 0));
    ::SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_boxProc));
    *kinds = g_kinds;
    return count;
}

TEST(Wickbox, RepaintingLeavesTheGdiObjectCountAsItWas) {
    int before = -1, after = -1;
    std::string kindsBefore, kindsAfter;
    RunBox(
        [&](DWORD thread) {
            HWND h = WaitForBox(thread);
            if (!h) return;
            auto repaint = [&] {
                ::RedrawWindow(h, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            };
            // A button makes its tooltip (a window with two fonts) at the
            // first message of its own that the box's loop takes, such as
            // the pointer's move when the box comes up under it, at any
            // moment. Each has its tooltip before the count.
            const std::vector<HWND> buttons = wintest::ChildWindows(h, "Button", false);
            for (HWND button : buttons)
                ::PostMessageA(button, WM_MOUSEMOVE, 0, 0);
            EXPECT_TRUE(wintest::WaitFor(
                [&] {
                    return wintest::ThreadWindows(thread, TOOLTIPS_CLASSA, false).size() >=
                           buttons.size();
                },
                10000, false))
                << "the buttons made no tooltips";
            // Objects that are made once, on an early paint, and then kept belong in the first
            // count and should not look like growth.
            for (int i = 0; i < 5; ++i)
                repaint();
            before = CountOnTheBoxThread(h, &kindsBefore);
            // One object lost per paint would add 40, far above the 3 tolerated below for changes
            // that have nothing to do with painting.
            for (int i = 0; i < 40; ++i)
                repaint();
            after = CountOnTheBoxThread(h, &kindsAfter);
            wintest::PostKey(h, VK_ESCAPE);
        },
        kNetworkError, kCaption, 0x34, 30);
    // Still -1 when no box was found, in which case the difference below would be 0 and prove
    // nothing.
    ASSERT_GT(before, 0);
    EXPECT_LE(after - before, 3) << "before: " << kindsBefore << "\nafter:  " << kindsAfter;
}

// ---- what it looks like ----------------------------------------------------

TEST(Wickbox, DrawsIconAndTextWhereTheLayoutPutsThem) {
    const wintest::Image icon = boxtest::SkinBitmap(1045);
    // The layout and the columns skipped below assume this width.
    ASSERT_EQ(icon.width, 49);
    for (UINT type : {0x34u, 0x30u, 0x10u}) {
        SCOPED_TRACE(type);
        wintest::Image shot;
        RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                shot = CapturePainted(h);
                wintest::PostKey(h, VK_ESCAPE);
            },
            kLeaveTable, kCaption, type, 0);
        ASSERT_GT(shot.width, 0);
        const bool withIcon = (type & 0x30) == 0x30;
        // One line: the icon sits at (22, 48), drawn as it is.
        int differing = 0;
        // The corner is the 8 pixel frame plus a 14 pixel margin across, and the 34 pixel title
        // plus 14 down. With a full match expected, one differing pixel fails the test.
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                differing += shot.At(22 + x, 48 + y) != icon.At(x, y);
        if (withIcon) {
            EXPECT_EQ(differing, 0);
        } else {
            // Without an icon that area holds the text and the body, so some pixels have to
            // differ.
            EXPECT_GT(differing, 0);
        }
        // The text starts right of the icon (or of the frame without one).
        const int textX = withIcon ? 8 + 14 + 49 + 14 : 8 + 14;
        // The image width stands for "no dark column yet" and keeps the loop going. Columns 22 to
        // 70 are left out when there is an icon, as its own dark pixels would be taken for text.
        int firstDark = shot.width;
        for (int x = 0; x < shot.width && firstDark == shot.width; ++x)
            if (DarkPixels(shot, x, 40, x + 1, shot.height - 40) > 0 &&
                !(withIcon && x >= 22 && x < 71))
                firstDark = x;
        EXPECT_GE(firstDark, textX);
        // Three pixels are allowed for the blank space a glyph may have on its left. The text is
        // thus expected to begin at 85 to 88 with an icon and at 22 to 25 without.
        EXPECT_LE(firstDark, textX + 3);
    }
}

TEST(Wickbox, SavesScreenshotsOfFinishedBoxes) {
    struct Shot {
        const char* file;
        const char* text;
        UINT type;
        int timeout;
    } shots[] = {
        {"ok_box.png", kNetworkError, 0, 0},
        {"yes_no_icon_box.png", kLeaveTable, 0x34, 0},
        {"countdown_box.png", kNetworkError, 0, 30},
    };
    const std::string dir = wintest::OutputDir("msgbox");
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        wintest::Image image;
        RunBox(
            [&](DWORD thread) {
                HWND h = WaitForBox(thread);
                if (!h) return;
                image = CapturePainted(h);
                wintest::PostKey(h, VK_ESCAPE);
            },
            s.text, kCaption, s.type, s.timeout);
        ASSERT_GT(image.width, 0);
        // A finished box: golden title band, white body, the caption in white.
        const COLORREF band = image.At(image.width / 4, 12);
        // Gold shows as strong red and green with weaker blue; the wide limits leave room for a
        // gradient in the band.
        EXPECT_GT(GetRValue(band), 200);
        EXPECT_GT(GetGValue(band), 120);
        EXPECT_LT(GetBValue(band), 170);
        // Row 36 lies just below the 34 pixel title band, where the body is bare.
        EXPECT_EQ(image.At(image.width / 2, 36), RGB(255, 255, 255));
        EXPECT_TRUE(wintest::SavePng(image, dir + s.file));
    }
}

} // namespace
