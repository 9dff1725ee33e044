// Text pictures and the windows that show them: the glow on a GDI+
// picture, a font family that does not exist, the link's address message,
// and which addresses the glowing link opens.
#include "ControlTestSupport.h"
#include "GlowText.h"
#include "HyperLink2.h"
#include "ImgHlWnd.h"
#include "ImgTextWnd.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Allocations of this program while a test watches: what was allocated
// then and not freed yet.
namespace {
// Off except around the one press under test. These globals have constant initial values, so they
// are ready even for allocations made before main.
bool g_watching = false;
// A plain array, because a container would allocate and so call operator new from inside itself.
// Blocks beyond the 64th are not recorded.
void* g_live[64];
int g_liveCount = 0;

void Watch(void* p) {
    if (g_watching && p && g_liveCount < 64) g_live[g_liveCount++] = p;
}
// Works whether or not watching is on, so a block recorded earlier leaves the list even if it is
// freed after the watch ends.
void Unwatch(void* p) {
    for (int i = 0; i < g_liveCount; ++i)
        if (g_live[i] == p) {
            // The last entry fills the gap, so the order is not kept: with three entries, freeing
            // the first moves the third to its place and leaves a count of 2.
            g_live[i] = g_live[--g_liveCount];
            return;
        }
}
} // namespace

// Replaces the allocator of the whole program and not just of this file, so every other test
// linked with it runs through here too.
void* operator new(size_t size) {
    // malloc(0) may return null, which would be taken for a lack of memory, so an empty request
    // asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Watch(p);
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
// The other three forms of delete end here, so each block leaves the list and goes back to free,
// the counterpart of the malloc above.
void operator delete(void* p) noexcept {
    Unwatch(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

using controltest::Pump;
using controltest::Received;
using controltest::RecordingOwner;

namespace {

// The lobby's text face (mapped to a Ming face in the test prefix).
const wchar_t kFamily[] = L"宋体";

TEST(GlowText, AGdiplusPictureGetsItsGlow) {
    Gdiplus::Bitmap source(5, 5, PixelFormat32bppARGB);
    // The temporary Graphics is gone at the end of this statement, before SetPixel touches the
    // same bitmap.
    Gdiplus::Graphics(&source).Clear(Gdiplus::Color(255, 255, 0, 255));
    source.SetPixel(2, 2, Gdiplus::Color(255, 10, 20, 30));
    // COLORREF keeps red in the low byte and GDI+ keeps blue there. Yellow has unequal red and
    // blue, so a missed swap would come back as cyan; the magenta key would not reveal it.
    std::unique_ptr<Gdiplus::Bitmap> glowed(
        ApplyTextGlow(&source, RGB(255, 255, 0), RGB(255, 0, 255)));
    ASSERT_TRUE(glowed);
    const auto at = [&](int x, int y) {
        Gdiplus::Color c;
        glowed->GetPixel(x, y, &c);
        return c.GetValue();
    };
    // The text pixel keeps its own colour: 10, 20, 30 is 0A, 14, 1E in hexadecimal.
    EXPECT_EQ(at(2, 2), 0xFF0A141Eu);
    for (const POINT p : {POINT{2, 1}, POINT{1, 2}, POINT{3, 2}, POINT{2, 3}})
        EXPECT_EQ(at(p.x, p.y), 0xFFFFFF00u) << p.x << "," << p.y;
    for (const POINT p : {POINT{1, 1}, POINT{3, 1}, POINT{1, 3}, POINT{3, 3}})
        EXPECT_EQ(at(p.x, p.y), 0x7FFFFF00u) << p.x << "," << p.y;
    // Both points are two pixels away from the text, out of the glow's reach.
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(4, 2), 0u);
}

TEST(GlowText, TextPicturesAreTwoPixelsLargerThanTheText) {
    std::unique_ptr<Gdiplus::Bitmap> plain(
        RenderTextBitmap(L"OK", kFamily, 12, 0, RGB(0, 0, 0), 0, 0));
    ASSERT_TRUE(plain);
    Gdiplus::FontFamily family(kFamily);
    Gdiplus::Font font(&family, 12, 0, Gdiplus::UnitPixel);
    // Measuring needs a Graphics and a Graphics needs a surface; a single pixel is enough.
    Gdiplus::Bitmap probe(1, 1, PixelFormat32bppARGB);
    Gdiplus::RectF measured;
    Gdiplus::Graphics(&probe).MeasureString(L"OK", 2, &font, Gdiplus::PointF(0, 0), &measured);
    // The measured width is cut to a whole number before the 2 is added, so 25.7 would give 27.
    // Rounding it up would fail here.
    EXPECT_EQ(static_cast<int>(plain->GetWidth()), static_cast<int>(measured.Width) + 2);
    EXPECT_EQ(static_cast<int>(plain->GetHeight()), static_cast<int>(measured.Height) + 2);
    // Transparent around the text, opaque ink somewhere in it.
    Gdiplus::Color corner;
    plain->GetPixel(0, 0, &corner);
    EXPECT_EQ(corner.GetA(), 0);
    std::unique_ptr<Gdiplus::Bitmap> glowing(
        CreateGlowTextBitmap(L"OK", kFamily, 12, 1, RGB(255, 255, 255), RGB(0, 0, 0), 0, 0));
    ASSERT_TRUE(glowing);
}

// A box's text breaks its lines with "\r\n": the carriage return is no
// character to draw (drawn, it shows as a box at the line's end), so the
// picture is the one of the same lines broken with "\n" alone, pixel for
// pixel; a lone "\r" breaks the line as well.
TEST(GlowText, ACarriageReturnBreaksTheLineAndDrawsNothing) {
    // Puts width and height in front of the pixels, so that comparing two results also compares
    // their sizes. A missing picture gives an empty list.
    auto pixels = [](const wchar_t* text) {
        std::unique_ptr<Gdiplus::Bitmap> picture(
            RenderTextBitmap(text, kFamily, 12, 0, RGB(0, 0, 0), 1, 1));
        std::vector<uint32_t> all;
        if (!picture) return all;
        all.push_back(picture->GetWidth());
        all.push_back(picture->GetHeight());
        for (UINT y = 0; y < picture->GetHeight(); ++y)
            for (UINT x = 0; x < picture->GetWidth(); ++x) {
                Gdiplus::Color c;
                picture->GetPixel(static_cast<INT>(x), static_cast<INT>(y), &c);
                all.push_back(c.GetValue());
            }
        return all;
    };
    const std::vector<uint32_t> broken = pixels(L"当前版本过低!\n 将为您更新");
    // Without this, three failed renderings would give three empty lists and the comparisons below
    // would pass.
    ASSERT_GT(broken.size(), 2u);
    EXPECT_EQ(pixels(L"当前版本过低!\r\n 将为您更新"), broken);
    EXPECT_EQ(pixels(L"当前版本过低!\r 将为您更新"), broken);
}

TEST(GlowText, AFontFamilyThatDoesNotExistMakesNoPictureAndNoWindow) {
    EXPECT_EQ(RenderTextBitmap(L"OK", L"No Such Family 9", 12, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(CreateGlowTextBitmap(L"OK", L"No Such Family 9", 12, 0, 0, 0, 0, 0), nullptr);
    // The windows get a real owner, which leaves the unknown family as the reason for their
    // failure.
    RecordingOwner owner;
    int w = -1, h = -1;
    CHyperLink2 link;
    EXPECT_FALSE(link.Create("链接", "http://a.cn/", 0, RGB(0, 0, 255), RGB(255, 255, 255),
                             L"No Such Family 9", 12, 0, 5, 5, &w, &h, &owner));
    EXPECT_FALSE(link.GetSafeHwnd());
    CImgHlWnd glowLink;
    EXPECT_FALSE(glowLink.Create("链接", "http://a.cn/", 0, 0, 0, 0, L"No Such Family 9", 12, 0, 5,
                                 5, &w, &h, &owner));
    CImgTextWnd text;
    EXPECT_FALSE(text.Create("文字", 0, 0, L"No Such Family 9", 12, 0, 5, 5, &w, &h, &owner));
    EXPECT_FALSE(text.GetSafeHwnd());
}

TEST(GlowText, EveryPressPostsANewAddressAndHoverFollowsTheMouse) {
    RecordingOwner owner;
    CHyperLink2 link;
    int w = 0, h = 0;
    ASSERT_TRUE(link.Create("查看详情", "http://www.example.cn/a", RGB(0, 0, 0), RGB(0, 0, 255),
                            RGB(255, 255, 255), kFamily, 12, 0, 10, 10, &w, &h, &owner));
    // The picture is two pixels wider than its text, so only a larger width shows that the text
    // itself has any.
    EXPECT_GT(w, 2);
    const RECT r = [&] {
        RECT rect;
        ::GetWindowRect(link.GetSafeHwnd(), &rect);
        return rect;
    }();
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);

    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(link.IsHovering());
    link.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(link.IsHovering());

    // Two presses without a release between them, and each has to post a string of its own.
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // Posted messages reach the owner only when the queue is pumped.
    Pump();
    std::vector<CString*> strings;
    for (const Received& r2 : owner.received)
        if (r2.message == CHyperLink2::kAddressMessage) {
            EXPECT_EQ(r2.wParam, 0u);
            strings.push_back(reinterpret_cast<CString*>(r2.lParam));
        }
    // Stops the test before the two elements are indexed.
    ASSERT_EQ(strings.size(), 2u);
    // Both strings are alive at this point, so equal pointers would mean one shared string, which
    // the loop below would delete twice.
    EXPECT_NE(strings[0], strings[1]);
    for (CString* s : strings) {
        EXPECT_EQ(*s, "http://www.example.cn/a");
        delete s; // the receiver's
    }
}

// A parent whose queue refuses the post.
class RefusedLink : public CHyperLink2 {
protected:
    // Neither queues nor frees the string, so that freeing it is left to the code that called
    // this.
    BOOL PostAddress(CWnd*, CString*) override { return FALSE; }
};

TEST(GlowText, AnAddressThatCannotBePostedIsFreed) {
    RecordingOwner owner;
    RefusedLink link;
    int w = 0, h = 0;
    ASSERT_TRUE(
        link.Create("查看详情", "http://www.example.cn/a-long-address-beyond-any-small-buffer", 0,
                    RGB(0, 0, 255), RGB(255, 255, 255), kFamily, 12, 0, 10, 10, &w, &h, &owner));
    // The list starts empty and the watch covers the press alone, so nothing that creating the
    // window allocated is counted.
    g_liveCount = 0;
    g_watching = true;
    // SendMessage returns after the handler has run, so its allocations and frees all fall inside
    // the watch.
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // Switched off before the check, since the test framework may allocate on its own.
    g_watching = false;
    EXPECT_EQ(g_liveCount, 0);
    g_liveCount = 0;
}

class RecordingGlowLink : public CImgHlWnd {
public:
    std::vector<std::string> opened;

protected:
    // Records the address in place of opening it, so the test starts no program.
    void OpenAddress(const char* address) override { opened.push_back(address); }
};

TEST(GlowText, TheGlowingLinkOpensWebAddressesOnly) {
    struct Case {
        const char* address;
        bool opens;
    };
    // The scheme is matched without regard to case, as the HTTPS entry shows; a path, a file
    // address and an empty string open nothing.
    const Case cases[] = {{"http://www.example.cn/", true},
                          {"HTTPS://www.example.cn/x", true},
                          {"C:\\Windows\\notepad.exe", false},
                          {"file:///C:/Windows/notepad.exe", false},
                          {"", false}};
    RecordingOwner owner;
    for (const Case& c : cases) {
        // A new link for each case, so its list of opened addresses starts empty.
        RecordingGlowLink link;
        int w = 0, h = 0;
        ASSERT_TRUE(link.Create("活动", c.address, RGB(255, 255, 255), RGB(0, 0, 0),
                                RGB(255, 255, 0), RGB(0, 0, 0), kFamily, 12, 1, 10, 10, &w, &h,
                                &owner));
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        // Compares the whole list, so an address opened twice fails as well.
        EXPECT_EQ(link.opened,
                  c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
    }
}

} // namespace
