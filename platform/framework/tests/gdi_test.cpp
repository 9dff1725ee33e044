// GDI wrappers own their handles; guards undo selections on every path.
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

namespace {

TEST(Gdi, ObjectsDeleteTheirHandlesUnlessDetached) {
    HGDIOBJ brushHandle, kept;
    {
        CBrush brush(RGB(1, 2, 3));
        brushHandle = brush.m_hObject;
        EXPECT_EQ(::GetObjectType(brushHandle), static_cast<DWORD>(OBJ_BRUSH));
        CRgn region;
        region.CreateRectRgn(0, 0, 5, 5);
        kept = region.Detach();
    }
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
    CSelectGuard select(dc, bitmap);
    dc.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
    dc.FillSolidRect(5, 2, 3, 4, RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(5, 2), RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(7, 5), RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(8, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(5, 6), RGB(255, 255, 255));
    CRgn a, b;
    a.CreateRectRgn(0, 0, 2, 2);
    b.CreateRectRgn(5, 5, 6, 6);
    EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(a.PtInRegion(5, 5));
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
        tip.UpdateTipText("other", &host, 1);
        TOOLINFOA ti{};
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

} // namespace
