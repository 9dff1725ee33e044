// CSkinListCtrl and its header and scroll bars: the sort order of kept
// texts, the header click, the header's height, selected rows' colours, the
// thumb arithmetic and the arrows' repeat, on real windows under Xvfb.
#include "SkinListCtrl.h"
#include "SkinPieces.h"
#include "SkinTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using skintest::Host;

namespace {

struct ListFixture : ::testing::Test {
    Host host{420, 320};
    CSkinListCtrl list;
    // Header background, divider, end; vertical top, up, track, down, bottom,
    // thumb; horizontal left, track, right, thumb.
    CxImage images[13];
    static constexpr int kHeaderHeight = 23;

    void SetUp() override {
        const int sizes[13][2] = {{20, kHeaderHeight},
                                  {2, kHeaderHeight},
                                  {3, kHeaderHeight},
                                  {16, 4},
                                  {16, 16},
                                  {16, 8},
                                  {16, 16},
                                  {16, 4},
                                  {16, 20},
                                  {16, 16},
                                  {8, 16},
                                  {16, 16},
                                  {20, 16}};
        const COLORREF colours[13] = {
            RGB(40, 90, 160), RGB(10, 10, 10), RGB(200, 200, 200), RGB(0, 0, 90),    RGB(0, 200, 0),
            RGB(60, 60, 60),  RGB(0, 200, 0),  RGB(0, 0, 90),      RGB(230, 230, 0), RGB(0, 200, 0),
            RGB(60, 60, 60),  RGB(0, 200, 0),  RGB(230, 230, 0)};
        for (int i = 0; i < 13; ++i)
            skintest::MakeImage(images[i], sizes[i][0], sizes[i][1], colours[i]);
        Make(200, 150);
    }
    void Make(int width, int height) {
        HWND hwnd =
            host.Child(WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, width, height, 1088);
        ASSERT_TRUE(list.SubclassWindow(hwnd));
        // As the panel does: images first, then the columns.
        list.InitFlatScrollBars();
        list.Init(&images[0], &images[1], &images[2], &images[3], &images[4], &images[5],
                  &images[6], &images[7], &images[8], &images[9], &images[10], &images[11],
                  &images[12]);
        list.InsertColumn(0, "排名", LVCFMT_LEFT, 40);
        list.InsertColumn(1, "昵称", LVCFMT_LEFT, 84);
        list.InsertColumn(2, "输赢", LVCFMT_LEFT, 50);
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column).GetString());
        return texts;
    }
    void Fill(int rows) {
        for (int i = 0; i < rows; ++i)
            list.InsertItemEx(i, std::to_string(i + 1).c_str());
        list.PositionScrollBars();
    }
};

} // namespace

TEST(SkinListSort, KeptTextsCompareAsNumbersDatesOrText) {
    struct Case {
        const char* a;
        const char* b;
        int ascending;
        int sign;
    };
    const Case cases[] = {
        {"10", "9", 1, 1},
        {"-3", "9", 1, -1},
        {"10", "9", 0, -1},
        {"3.5", "3", 1, 0},
        {" 7", "7", 1, 0},
        {"", "4", 1, -1},          // the empty text is the number 0
        {"12a", "12b", 1, -1},     // a letter after digits: text
        {"1.2.3", "1.2.4", 1, -1}, // a second dot: text
        {"01/02/2009", "28/02/2008", 1, 1},
        {"01/02/2009", "31/01/2010", 1, -1},
        {"31/01/2010", "01/02/2009", 0, -1},
        {"05/05/2005", "05/05/2005", 1, 0},
        {"01/02/2009", "x", 1, -1}, // a date against a non-date: text
        {nullptr, "5", 1, -1},      // a cell never set reads as ""
        {"abc", nullptr, 1, 1},
        {nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        const int r = CSkinListCtrl::CompareTexts(c.a, c.b, c.ascending);
        EXPECT_EQ((r > 0) - (r < 0), c.sign)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null") << " asc " << c.ascending;
    }
}

TEST_F(ListFixture, SortsNumbersByValueAndUnsetCellsAsEmpty) {
    for (const char* n : {"10", "9", "-3"})
        list.InsertItemEx(list.GetItemCount(), n);
    list.SortItems(0, 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"-3", "9", "10"}));
    // Column 1 shows the same text, but was never set: its kept texts are null.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"-3", "9", "10"}));
    EXPECT_EQ(list.GetKeptText(0, 1), nullptr);
    ASSERT_EQ(list.SetItemTextEx(2, 2, "7"), 1);
    ASSERT_EQ(list.SetItemTextEx(0, 2, "5"), 1);
    list.SortItems(1, 1); // every kept text of the column is null
    list.SortItems(2, 1); // the row never set reads as "", the number 0
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", "5", "7"}));
    list.SortItems(2, 0);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"7", "5", ""}));
}

TEST_F(ListFixture, SetItemTextExRefusesRowsAndColumnsItHasNoCopyFor) {
    const int row = list.InsertItemEx(0, "1");
    struct Case {
        int row, column, result;
    };
    const Case cases[] = {{row, 2, 1}, {row, 3, 0}, {row, 40, 0}, {row, -1, 0}, {5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(list.SetItemTextEx(c.row, c.column, "x"), c.result) << c.row << "," << c.column;
    EXPECT_STREQ(list.GetKeptText(row, 2), "x");
    EXPECT_STREQ(list.GetKeptText(row, 0), "1");
    list.DeleteAllItemsEx();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListFixture, HeaderClickSortsAscendingThenDescending) {
    for (const char* n : {"2", "30", "1"})
        list.InsertItemEx(list.GetItemCount(), n);
    HWND header = list.GetHeaderWindow();
    auto click = [&](int column) {
        RECT r;
        ::SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&r));
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        skintest::Press(header, x, y);
        skintest::Release(header, x, y);
        host.Pump(50);
    };
    struct Step {
        int column, ascending;
    };
    const Step steps[] = {{0, 1}, {0, 0}, {0, 1}, {1, 1}, {0, 1}};
    for (const Step& s : steps) {
        click(s.column);
        EXPECT_EQ(list.GetSortColumn(), s.column);
        EXPECT_EQ(list.IsSortAscending(), s.ascending);
    }
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "30"}));
}

TEST_F(ListFixture, HeaderIsAsHighAsItsImageAndKeepsColumnWidths) {
    host.Pump(50);
    RECT r;
    ::GetWindowRect(list.GetHeaderWindow(), &r);
    EXPECT_EQ(r.bottom - r.top, static_cast<LONG>(kHeaderHeight));
    // A drag on a divider does not resize the column.
    RECT item;
    ::SendMessageA(list.GetHeaderWindow(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int before = item.right - item.left;
    skintest::Press(list.GetHeaderWindow(), item.right, 5);
    ::SendMessageA(list.GetHeaderWindow(), WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(item.right + 30, 5));
    skintest::Release(list.GetHeaderWindow(), item.right + 30, 5);
    ::SendMessageA(list.GetHeaderWindow(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.right - item.left, before);
}

TEST_F(ListFixture, SelectedRowsShowTheirColoursAndStaySelected) {
    list.SetBkColor(RGB(10, 20, 30));
    list.SetTextBkColor(RGB(10, 20, 30));
    list.SetSelectionColours(RGB(255, 255, 255), RGB(200, 30, 30));
    Fill(3);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.Invalidate();
    host.Pump(200);
    RECT row;
    list.GetItemRect(1, &row, LVIR_BOUNDS);
    wintest::Image shot = wintest::CaptureWindow(list.m_hWnd);
    wintest::SavePng(shot, wintest::OutputDir("skin_list") + "selected_row.png");
    // Somewhere in the selected row (past the text) the selection background shows.
    int selected = 0, plain = 0;
    for (int x = row.left + 1; x < 190; ++x) {
        selected += shot.At(x, (row.top + row.bottom) / 2) == RGB(200, 30, 30);
        plain += shot.At(x, (row.top + row.bottom) / 2 - (row.bottom - row.top)) == RGB(10, 20, 30);
    }
    EXPECT_GT(selected, 60);
    EXPECT_GT(plain, 60);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST(SkinThumb, ArithmeticHasNoInfiniteOrWrappedScale) {
    EXPECT_EQ(skin::PixelsPerUnit(100, 4), 25.0);
    EXPECT_EQ(skin::PixelsPerUnit(100, 0), 0.0); // nothing to scroll
    EXPECT_EQ(skin::PixelsPerUnit(-12, 5), 0.0); // a bar shorter than its pieces
    EXPECT_EQ(skin::ThumbOffset(2.5, 3), 7);
    EXPECT_EQ(skin::ThumbOffset(0.0, 7), 0);
    EXPECT_EQ(skin::PositionAt(50, 2.5), 20);
    EXPECT_EQ(skin::PositionAt(50, 0.0), 0);
    EXPECT_EQ(skin::PositionAt(-4, 2.5), 0);
    EXPECT_EQ(skin::Clamp(5, 10, 20), 10);
    EXPECT_EQ(skin::Clamp(25, 10, 20), 20);
    EXPECT_EQ(skin::Clamp(25, 10, 5), 10);
}

TEST_F(ListFixture, BarsOfAListWithNothingToScrollSitAtTheirStart) {
    Fill(2); // fewer rows than fit
    host.Pump(50);
    CSkinVerticleScrollbar& v = list.VerticalBar();
    EXPECT_EQ(list.GetScrollLimit(SB_VERT), 0);
    EXPECT_TRUE(std::isfinite(v.PixelsPerUnit()));
    EXPECT_EQ(v.ThumbTop(), 4 + 16 - 1); // top cap + up arrow - 1
    // A drag on such a bar scrolls nowhere.
    const int top = list.GetTopIndex();
    skintest::Press(v.m_hWnd, 8, v.ThumbTop() + 2);
    ::SendMessageA(v.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 100));
    skintest::Release(v.m_hWnd, 8, 100);
    EXPECT_EQ(list.GetTopIndex(), top);
}

TEST_F(ListFixture, NarrowHorizontalBarHasNoWrappedScale) {
    // A list narrower than its columns, with a bar narrower than its pieces.
    ::DestroyWindow(list.UnsubclassWindow());
    Make(30, 150);
    Fill(3);
    host.Pump(50);
    ASSERT_GT(list.GetScrollLimit(SB_HORZ), 0);
    CSkinHorizontalScrollbar& h = list.HorizontalBar();
    EXPECT_EQ(h.PixelsPerUnit(), 0.0);
    EXPECT_EQ(h.ThumbLeft(), 16 - 1); // left arrow - 1
}

TEST_F(ListFixture, ArrowScrollsOneLinePerClickAndRepeatsWhenHeld) {
    Fill(40);
    host.Pump(50);
    CSkinVerticleScrollbar& v = list.VerticalBar();
    RECT bar;
    v.GetClientRect(&bar);
    const int downY = bar.bottom - 4 - 8; // inside the down arrow, above the bottom cap
    ASSERT_EQ(list.GetTopIndex(), 0);
    skintest::Press(v.m_hWnd, 8, downY);
    skintest::Release(v.m_hWnd, 8, downY);
    EXPECT_EQ(list.GetTopIndex(), 1);
    skintest::Press(v.m_hWnd, 8, 4 + 8); // the up arrow
    skintest::Release(v.m_hWnd, 8, 4 + 8);
    EXPECT_EQ(list.GetTopIndex(), 0);

    // Held: nothing for 250 ms, then a line every 50 ms, and one on release.
    skintest::Press(v.m_hWnd, 8, downY);
    host.Pump(200);
    EXPECT_EQ(list.GetTopIndex(), 0);
    const DWORD start = ::GetTickCount();
    host.Pump(600);
    const DWORD held = ::GetTickCount() - start + 200;
    skintest::Release(v.m_hWnd, 8, downY);
    const int lines = list.GetTopIndex();
    const int most = static_cast<int>((held - 250) / 50) + 1;
    EXPECT_GE(lines, 4);
    EXPECT_LE(lines, most);
    EXPECT_GT(v.ThumbTop(), 4 + 16 - 1); // the thumb followed
}
