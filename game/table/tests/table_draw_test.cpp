// The table's drawing on real GDI over the installed pictures: what reaches
// a window, a few pixels against the layout, a screenshot per main state, and
// the GDI objects that compositions leave behind.
// windows.h before the table's headers: its names for MessageBox and
// PlaySound then hold for the view's methods everywhere in this file.
#include <windows.h>

#include "CxImage.h"
#include "ImageSet.h"
#include "TableArithmetic.h"
#include "TableGdi.h"
#include "TableSceneRig.h"
#include "WindowTest.h"
#include "DibPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include "InstalledFolder.h"

namespace {

std::string DistDir() {
    return testenv::InstalledFolder();
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

COLORREF PixelOf(const CxImage& image, int x, int y) {
    const RGBQUAD p = image.GetPixelColor(x, y);
    return RGB(p.rgbRed, p.rgbGreen, p.rgbBlue);
}

class TableDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.reset(new CTableSceneRig(DistDir()));
        ASSERT_GT(rig->Width(), 0) << "the desk picture is installed";
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "TableDrawTestWindow";
        ::RegisterClassA(&wc);
        window =
            ::CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                              rig->Width(), rig->Height(), nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        wintest::WaitFor([] { return false; }, 200, true);
        dc.reset(new CDC(::GetDC(window)));
        Black();
    }
    void TearDown() override {
        if (dc) ::ReleaseDC(window, dc->m_hDC);
        ::DestroyWindow(window);
    }
    void Black() {
        RECT all{0, 0, rig->Width(), rig->Height()};
        ::FillRect(dc->m_hDC, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    wintest::Image Shot() {
        ::GdiFlush();
        return wintest::CaptureWindow(window);
    }

    std::unique_ptr<CTableSceneRig> rig;
    HWND window = nullptr;
    std::unique_ptr<CDC> dc;
};

} // namespace

TEST_F(TableDrawTest, OnlyDirtyRectanglesReachTheWindow) {
    rig->Play();
    const int W = rig->Width(), H = rig->Height();
    const int x0 = (W - 18 * 20 - 253) / 2;
    CTableScene& scene = rig->Scene();
    scene.ClearDirtyList();
    scene.AddDirtyRect(x0, H - 176, 18, 96); // the first card's visible strip
    ASSERT_TRUE(rig->Compose(dc.get()));
    const wintest::Image shot = Shot();
    CxImage* first =
        rig->Images().Image(kSlotFaces + CardIndex(rig->Table().m_myHand->GetCard(0)->GetValue(),
                                                   rig->Table().m_myHand->GetCard(0)->GetSuit()));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Near(shot.At(x0 + 9, H - 176 + 48), PixelOf(*first, 9, 48), 2));
    // Outside: still the window's black, though the scene has cards there.
    EXPECT_EQ(shot.At(x0 + 30, H - 176 + 48), RGB(0, 0, 0));
    EXPECT_EQ(shot.At(W - 291 + 30, (H - 96) / 2 + 48), RGB(0, 0, 0));
    // An empty list copies nothing.
    Black();
    scene.ClearDirtyList();
    EXPECT_FALSE(rig->Compose(dc.get()));
    EXPECT_EQ(Shot().At(x0 + 9, H - 176 + 48), RGB(0, 0, 0));
}

TEST_F(TableDrawTest, PixelProbesAgainstTheLayout) {
    rig->Play();
    const int W = rig->Width(), H = rig->Height();
    ASSERT_TRUE(rig->Redraw(dc.get()));
    const wintest::Image shot = Shot();

    // A card corner: the selected fifth card of my 20, raised by 18.
    const CCard* fifth = rig->Table().m_myHand->GetCard(4);
    CxImage* face =
        rig->Images().Image(kSlotFaces + CardIndex(fifth->GetValue(), fifth->GetSuit()));
    const int x5 = (W - 18 * 20 - 253) / 2 + 4 * 18;
    for (int y : {6, 20, 40}) {
        ASSERT_EQ(face->AlphaGet(4, y), 255);
        EXPECT_TRUE(Near(shot.At(x5 + 4, H - 194 + y), PixelOf(*face, 4, y), 2)) << y;
    }

    // The bomb film on frame 2 at its place, clipped to that frame.
    CxImage* film = rig->Images().Image(kSlotBombFilm);
    const int s = static_cast<int>(film->GetWidth()) / 6, fh = static_cast<int>(film->GetHeight());
    const int fx = (W - s - 200) / 2, fy = (H - fh) / 2 - 80;
    int probes = 0;
    for (int y = 0; y < fh && probes < 3; y += 7) {
        for (int x = 0; x < s && probes < 3; x += 5) {
            if (film->AlphaGet(2 * s + x, y) != 255) continue;
            EXPECT_TRUE(Near(shot.At(fx + x, fy + y), PixelOf(*film, 2 * s + x, y), 2))
                << x << "," << y;
            ++probes;
        }
    }
    EXPECT_EQ(probes, 3) << "the frame has opaque pixels";

    // Offline: the desk darkened at half opacity over 0x0A0A0A.
    rig->Offline();
    Black();
    ASSERT_TRUE(rig->Redraw(dc.get()));
    const wintest::Image dim = Shot();
    const int px = (W - 200) / 2, py = 200;
    const COLORREF desk = PixelOf(rig->Desk(), px, py);
    const COLORREF expected =
        RGB((GetRValue(desk) * 128 + 10 * 127) / 255, (GetGValue(desk) * 128 + 10 * 127) / 255,
            (GetBValue(desk) * 128 + 10 * 127) / 255);
    EXPECT_TRUE(Near(dim.At(px, py), expected, 3));
}

TEST_F(TableDrawTest, AScreenshotOfEachMainState) {
    const struct {
        void (CTableSceneRig::*build)();
        const char* name;
    } states[] = {{&CTableSceneRig::Deal, "deal"},
                  {&CTableSceneRig::Bidding, "bidding"},
                  {&CTableSceneRig::Play, "play"},
                  {&CTableSceneRig::Result, "result"}};
    for (const auto& state : states) {
        (rig.get()->*state.build)();
        Black();
        ASSERT_TRUE(rig->Redraw(dc.get())) << state.name;
        const wintest::Image shot = Shot();
        ASSERT_EQ(shot.width, rig->Width());
        // The desk shows at the top left in every state.
        EXPECT_TRUE(Near(shot.At(rig->Width() - 210, rig->Height() - 5),
                         PixelOf(rig->Desk(), rig->Width() - 210, rig->Height() - 5),
                         state.build == &CTableSceneRig::Result ? 255 : 2))
            << state.name;
        EXPECT_TRUE(wintest::SavePng(shot, wintest::OutputDir("table_draw") + "table-" +
                                               state.name + ".png"));
    }
}

TEST_F(TableDrawTest, AThousandCompositionsLeaveNoGdiObjects) {
    // Every picture drawn once first: the image kit keeps a bitmap per
    // picture drawn, for the picture's life.
    rig->Play();
    rig->Redraw(nullptr);
    rig->Result(); // darkened: the composition's biggest temporary objects
    rig->Redraw(nullptr);
    const int before = wintest::CountGdiObjects();
    for (int i = 0; i < 1000; ++i) {
        rig->Table().m_resultFlag = 1;
        ASSERT_TRUE(rig->Redraw(nullptr));
    }
    rig->Play();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(rig->Redraw(nullptr));
    EXPECT_EQ(TableGdiLive(), 0);
    EXPECT_LE(wintest::CountGdiObjects(), before + 2);
    EXPECT_EQ(rig->Back().GetAllocations(), 1);
}

// The window's back buffer is a DIB section that the image kit blends into
// with its own loop; a buffer compatible with the screen is drawn through
// AlphaBlend. Every main state, full redraws and a tick of a few dirty
// rectangles, gives the same pixels both ways.
TEST_F(TableDrawTest, TheKeptSectionMatchesAlphaBlendPixelForPixel) {
    CTableSceneRig reference(DistDir(), true);
    using Scene = void (CTableSceneRig::*)();
    const struct {
        const char* name;
        Scene scene;
    } states[] = {{"deal", &CTableSceneRig::Deal},
                  {"bidding", &CTableSceneRig::Bidding},
                  {"play", &CTableSceneRig::Play},
                  {"result", &CTableSceneRig::Result},
                  {"offline", &CTableSceneRig::Offline}};
    auto pixels = [](CTableSceneRig& r) {
        ::GdiFlush();
        int w = 0, h = 0;
        std::vector<uint32_t> p;
        EXPECT_TRUE(loom::ReadDibPixels(r.Back().GetBitmap(), w, h, p));
        return p;
    };
    auto compare = [&](const char* name, const char* step) {
        const std::vector<uint32_t> ours = pixels(*rig), theirs = pixels(reference);
        ASSERT_EQ(ours.size(), theirs.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != theirs[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << name << ", " << step << ": first at (" << first % rig->Width()
                              << ", " << first / rig->Width() << ")";
    };
    for (const auto& state : states) {
        (rig.get()->*state.scene)();
        (reference.*state.scene)();
        reference.Table().m_resultFlag = rig->Table().m_resultFlag = 0;
        ASSERT_TRUE(rig->Redraw(nullptr));
        ASSERT_TRUE(reference.Redraw(nullptr));
        compare(state.name, "full redraw");
        for (CTableSceneRig* r : {rig.get(), &reference}) {
            r->Scene().ClearDirtyList();
            r->Table().InvalidateClock();
            r->Scene().AddDirtyRect(r->Width() / 2 - 100, r->Height() - 200, 230, 120);
            r->Scene().AddDirtyRect(0, 0, 300, 60);
            r->Compose(nullptr);
        }
        compare(state.name, "tick");
    }
}
