// GDI wrappers own their handles; guards undo selections on every path.
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

TEST(Gdi, ObjectsDeleteTheirHandlesUnlessDetached) {
    // Raw handles kept outside the block, so that they can still be examined after the wrappers
    // have gone.
    HGDIOBJ brushHandle, kept;
    {
        CBrush brush(RGB(1, 2, 3));
        brushHandle = brush.m_hObject;
        EXPECT_EQ(::GetObjectType(brushHandle), static_cast<DWORD>(OBJ_BRUSH));
        CRgn region;
        region.CreateRectRgn(0, 0, 5, 5);
        // Detach passes ownership to the caller, so the test has to delete this region itself.
        kept = region.Detach();
    }
    // GetObjectType gives 0 for a handle that no longer names an object, which is how these tests
    // recognise a deleted one.
    EXPECT_EQ(::GetObjectType(brushHandle), 0u);
    EXPECT_EQ(::GetObjectType(kept), static_cast<DWORD>(OBJ_REGION));
    ::DeleteObject(kept);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 5));
    HGDIOBJ first = bitmap.m_hObject;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 2)); // the old one goes
    EXPECT_EQ(::GetObjectType(first), 0u);
    EXPECT_EQ(bitmap.GetSize(), CSize(3, 2));
}

TEST(Gdi, GuardsPutThePreviousSelectionBack) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A new memory DC already has a bitmap selected. It is noted here because the outer guard must
    // bring back exactly this one.
    HGDIOBJ original = ::GetCurrentObject(dc, OBJ_BITMAP);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ originalFont = ::GetCurrentObject(dc, OBJ_FONT);
    {
        CSelectGuard selectBitmap(dc, bitmap);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), bitmap.m_hObject);
        {
            // Declared before the font guard and so destroyed after it: the font is put back
            // first, then the saved state is restored. The text colour has no guard of its own and
            // is undone by the saved state.
            CSaveDCGuard saved(dc);
            CSelectGuard selectFont(dc, font);
            dc.SetTextColor(RGB(9, 9, 9));
            EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font.m_hObject);
        }
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), originalFont);
        EXPECT_NE(::GetTextColor(dc), RGB(9, 9, 9));
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), original);
}

TEST(Gdi, PaintingHelpersDrawWhereAsked) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 20, 10);
    // Declared after the bitmap so that it is undone first; a bitmap should not be deleted while
    // it is still selected into a DC.
    CSelectGuard select(dc, bitmap);
    dc.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
    // Covers x from 5 to 7 and y from 2 to 5. So (7, 5) is the last pixel inside, while (8, 2) and
    // (5, 6) are the first outside.
    dc.FillSolidRect(5, 2, 3, 4, RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(5, 2), RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(7, 5), RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(8, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(5, 6), RGB(255, 255, 255));
    CRgn a, b;
    a.CreateRectRgn(0, 0, 2, 2);
    b.CreateRectRgn(5, 5, 6, 6);
    // The target is also a source, which must work. Two squares that do not touch cannot be one
    // rectangle, hence COMPLEXREGION.
    EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(a.PtInRegion(5, 5));
    // The one-pixel square at (5, 5) moves to (6, 5), so the first point falls out and the second
    // comes in.
    a.OffsetRgn(1, 0);
    EXPECT_FALSE(a.PtInRegion(5, 5));
    EXPECT_TRUE(a.PtInRegion(6, 5));
}

TEST(Gdi, ToolTipsOwnTheirWindow) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    HWND tipWindow;
    {
        CToolTipCtrl tip;
        ASSERT_TRUE(tip.Create(&host));
        tipWindow = tip.m_hWnd;
        CRect area(0, 0, 50, 50);
        EXPECT_TRUE(tip.AddTool(&host, "hint", &area, 1));
        EXPECT_EQ(tip.GetToolCount(), 1);
        // The tool is found by its window and id together; the text read back below must be the
        // new one.
        tip.UpdateTipText("other", &host, 1);
        TOOLINFOA ti{};
        // This size leaves out the structure's last field, so older versions of the common
        // controls accept it too.
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.hwnd = host.m_hWnd;
        ti.uId = 1;
        char text[32] = {};
        ti.lpszText = text;
        ::SendMessageA(tipWindow, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&ti));
        EXPECT_STREQ(text, "other");
    }
    EXPECT_FALSE(::IsWindow(tipWindow));
}

// The caller owns the result and must delete it or attach it to a wrapper.
HFONT MakeFont() {
    return ::CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "Arial");
}

struct KeepCase {
    const char* name;
    bool borrow;
    bool detach;
    // Read before any Detach, which is why "attached then detached" still expects true.
    bool owner;      // IsOwner while held
    bool aliveAfter; // the handle after the object went
};

TEST(Gdi, OwnedHandlesAreDeletedBorrowedOnesNever) {
    const KeepCase cases[] = {
        {"attached", false, false, true, false},
        {"borrowed", true, false, false, true},
        {"attached then detached", false, true, true, true},
        {"borrowed then detached", true, true, false, true},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        HFONT handle = MakeFont();
        {
            CFont font;
            EXPECT_TRUE(c.borrow ? font.Borrow(handle) : font.Attach(handle));
            EXPECT_EQ(font.IsOwner(), c.owner);
            if (c.detach) {
                EXPECT_EQ(font.Detach(), handle);
            }
        }
        EXPECT_EQ(::GetObjectType(handle) == OBJ_FONT, c.aliveAfter);
        // Handles that outlive their object belong to the test again; without this they would
        // leak.
        if (c.aliveAfter) ::DeleteObject(handle);
    }
}

TEST(Gdi, AControlsFontIsBorrowedAndStaysWithTheControl) {
    HWND edit = ::CreateWindowExA(0, "EDIT", "x", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr,
                                  nullptr);
    // WM_SETFONT does not give the font to the control, so the test keeps it and deletes it at the
    // end, after the window is gone.
    HFONT own = MakeFont();
    ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    {
        CFont font;
        font.Borrow(reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)));
        EXPECT_EQ(font.m_hObject, own);
        LOGFONTA lf{};
        EXPECT_GT(font.GetLogFont(&lf), 0);
        // The height asked for in MakeFont, which shows that the borrowed handle can be read like
        // an owned one.
        EXPECT_EQ(lf.lfHeight, 14);
        // Taking another handle lets go of the borrowed one without deleting it.
        font.Attach(MakeFont());
        EXPECT_EQ(::GetObjectType(own), static_cast<DWORD>(OBJ_FONT));
    }
    EXPECT_EQ(::GetObjectType(own), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)), own);
    ::DestroyWindow(edit);
    ::DeleteObject(own);
}

TEST(Gdi, SelectionGuardsRefuseRegions) {
    // At compile time for a CRgn...
    EXPECT_FALSE((std::is_constructible_v<CSelectGuard, CDC&, CRgn&>));
    // The extra parentheses keep the macro from splitting its argument at the commas of the
    // template. The brush shows that the trait is not simply false for every type.
    EXPECT_TRUE((std::is_constructible_v<CSelectGuard, CDC&, CBrush&>));
    // ...and at run time for a region handle, selecting nothing.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 20, 20);
    // With the bitmap selected the clip box is that of a 20 by 20 surface, large enough for a clip
    // to the small region to be noticed.
    CSelectGuard select(dc, bitmap);
    CRgn region;
    region.CreateRectRgn(2, 2, 5, 5);
    CRect before, after;
    dc.GetClipBox(&before);
    // A raw handle tells its kind only at run time. Selecting a region into a DC replaces the
    // clipping, so one that slipped through would shrink the clip box to (2, 2, 5, 5).
    EXPECT_THROW(CSelectGuard(dc, region.m_hObject), std::invalid_argument);
    dc.GetClipBox(&after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), bitmap.m_hObject);
}

// A window that paints through a back buffer kept for its life: the whole
// buffer red, then only part copied over a white window.
const CRect kCopied(20, 10, 70, 40);

class CBufferedWnd : public CWnd {
public:
    // Kept as a member and not made in OnPaint, so the same memory DC and bitmap serve one paint
    // after another.
    CBackBuffer m_back;
    int m_paints = 0;
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The window itself is painted white first, so any red outside kCopied would show that
        // Present had copied too much.
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        // Must come before any drawing into the buffer: it hands out the memory DC for the given
        // size, and a change of size brings a new bitmap.
        CDC& back = m_back.Prepare(dc, client.Size());
        back.FillSolidRect(&client, RGB(220, 0, 0));
        m_back.Present(dc, kCopied);
        ++m_paints;
    }
    // TRUE says the background is done, so nothing but OnPaint colours the window.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CBufferedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

TEST(Gdi, ABackBufferMakesNoGdiObjectsPerPaintAndCopiesOnlyItsRectangle) {
    CBufferedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOOLWINDOW, nullptr, "buffered", WS_POPUP | WS_VISIBLE,
                             RECT{40, 40, 140, 100}, nullptr, 0));
    wnd.UpdateWindow();
    ASSERT_EQ(wnd.m_back.GetAllocations(), 1);
    const HBITMAP bitmap = wnd.m_back.GetBitmap();
    const HDC memory = wnd.m_back.GetDC().m_hDC;
    // Counted after the first paint, so that the buffer's own DC and bitmap are already included.
    const int objectsBefore = wintest::CountGdiObjects();
    for (int i = 0; i < 1000; ++i) {
        // UpdateWindow paints only if some area is invalid, and several invalidations would merge
        // into one paint, so the two calls go in pairs.
        wnd.Invalidate(FALSE);
        wnd.UpdateWindow();
    }
    // The first paint and the 1000 of the loop; the system may ask for more, so this is a lower
    // bound.
    EXPECT_GE(wnd.m_paints, 1001);
    EXPECT_EQ(wnd.m_back.GetAllocations(), 1);
    EXPECT_EQ(wnd.m_back.GetBitmap(), bitmap);
    EXPECT_EQ(wnd.m_back.GetDC().m_hDC, memory);
    EXPECT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(wintest::CountGdiObjects(), objectsBefore);

    const wintest::Image shot = wintest::CaptureWindow(wnd.m_hWnd);
    wintest::SavePng(shot, wintest::OutputDir("loomframe") + "back_buffer.png");
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // The right and bottom edges lie outside the rectangle: for (20, 10, 70, 40) the corners (20,
    // 10) and (69, 39) are red, while the neighbours (19, 10), (70, 39) and (20, 40) stay white.
    const Probe probes[] = {
        {kCopied.left, kCopied.top, RGB(220, 0, 0)},
        {kCopied.right - 1, kCopied.bottom - 1, RGB(220, 0, 0)},
        {kCopied.left - 1, kCopied.top, RGB(255, 255, 255)},
        {kCopied.right, kCopied.bottom - 1, RGB(255, 255, 255)},
        {kCopied.left, kCopied.bottom, RGB(255, 255, 255)},
        {2, 2, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(shot.At(p.x, p.y), p.colour);
    }

    // A new size makes one new bitmap, then none again.
    wnd.SetWindowPos(nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 10; ++i) {
        wnd.Invalidate(FALSE);
        wnd.UpdateWindow();
    }
    // One bitmap for the first size and one for 120 by 90; ten paints at the new size add none.
    EXPECT_EQ(wnd.m_back.GetAllocations(), 2);
    EXPECT_EQ(wnd.m_back.GetSize(), CSize(120, 90));
    EXPECT_EQ(::GetObjectType(bitmap), 0u); // the old one went
}

} // namespace
