// The sortable list in a real window: headings, rows and their records,
// sorting by column clicks, column widths from the profile.
#include "Archive.h"
#include "ControlTestSupport.h"
#include "SortListCtrl.h"
#include "WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The profile of this test program lives in the temporary folder.
std::string ProfilePath() {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPath ends its answer with a backslash, so the name follows directly. The process id
    // keeps parallel runs of the program apart.
    return std::string(temp) + "vesk_list_" + std::to_string(::GetCurrentProcessId()) + ".ini";
}

CStringArray Texts(std::initializer_list<const char*> texts) {
    CStringArray array;
    for (const char* t : texts)
        array.Add(t);
    return array;
}

class SortList : public ::testing::Test {
protected:
    void SetUp() override {
        controltest::Skin();
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 400, 300),
                                  &m_owner, 1042));
        ASSERT_TRUE(m_list.GetSortHeader().GetSafeHwnd());
    }
    // Reads the cells from top to bottom as the list now shows them, which is how the tests see
    // the effect of a sort.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            cells.push_back(m_list.GetItemText(row, column).GetString());
        return cells;
    }
    // Sends the owner the notification a list view sends its parent for a click on a heading.
    // SendMessage returns after the handling is done, so the new order can be read at once.
    void ClickColumn(int column) {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = m_list.GetSafeHwnd();
        click.hdr.idFrom = 1042;
        click.hdr.code = LVN_COLUMNCLICK;
        // A click on a heading belongs to no row, which the list view reports as -1.
        click.iItem = -1;
        click.iSubItem = column;
        m_owner.SendMessage(WM_NOTIFY, 1042, reinterpret_cast<LPARAM>(&click));
    }
    // Restores the widths 80, 60 and 40, so that a case in which a block is refused shows exactly
    // these and not the previous case's widths.
    void ResetWidths() {
        m_list.SetColumnWidth(0, 80);
        m_list.SetColumnWidth(1, 60);
        m_list.SetColumnWidth(2, 40);
    }
    // Little-endian words, as the header stores them.
    static std::vector<BYTE> Block(const std::vector<int32_t>& words) {
        std::vector<BYTE> block;
        // The lowest byte goes first: 300, which is 0x12C, becomes 2C 01 00 00.
        for (int32_t w : words)
            for (int shift = 0; shift < 32; shift += 8)
                block.push_back(static_cast<BYTE>(w >> shift));
        return block;
    }
    std::vector<int> Widths() {
        std::vector<int> widths;
        for (int i = 0; i < m_list.GetColumnCount(); ++i)
            widths.push_back(m_list.GetColumnWidth(i));
        return widths;
    }

    controltest::RecordingOwner m_owner;
    CSortListCtrl m_list;
};

TEST_F(SortList, HeadingsMakeOneColumnPerPiece) {
    ASSERT_TRUE(m_list.SetHeadings("a,80"));
    EXPECT_EQ(m_list.GetColumnCount(), 1);
    EXPECT_EQ(m_list.GetColumnWidth(0), 80);
    // A second call adds to the columns already there: one plus two makes three, and the first
    // keeps its width of 80.
    ASSERT_TRUE(m_list.SetHeadings("昵称,100;金币,60"));
    EXPECT_EQ(m_list.GetColumnCount(), 3);
    EXPECT_EQ(Widths(), (std::vector<int>{80, 100, 60}));
}

TEST_F(SortList, RowsKeepTheirOwnTextsAndAValue) {
    ASSERT_TRUE(m_list.SetHeadings("昵称,100;金币,60;等级,60"));
    EXPECT_EQ(m_list.AddItem(Texts({"张三", "12.50", "3"})), 0);
    // Fewer texts than columns: the rest are empty.
    EXPECT_EQ(m_list.AddItem(Texts({"李四"})), 1);
    // The record is filled up to the column count, so it has three texts although only one was
    // given.
    const CStringArray* second = m_list.GetItemTexts(1);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->GetSize(), 3);
    EXPECT_EQ((*second)[1], "");
    EXPECT_EQ(m_list.GetItemText(1, 2), "");
    EXPECT_TRUE(m_list.SetItemText(1, 1, "-3"));
    // Changing a cell has to change the row's record as well as the text on show.
    EXPECT_EQ((*m_list.GetItemTexts(1))[1], "-3");
    EXPECT_TRUE(m_list.SetItemValue(0, 7));
    // Row 5 does not exist, so setting its value is refused and its texts are null.
    EXPECT_FALSE(m_list.SetItemValue(5, 7));
    EXPECT_EQ(m_list.GetItemTexts(5), nullptr);
    EXPECT_TRUE(m_list.DeleteItem(0));
    // The record belongs to the row and not to the position: with row 0 deleted, the second row's
    // texts are found at index 0.
    EXPECT_EQ((*m_list.GetItemTexts(0))[0], "李四");
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(SortList, ClicksSortAscendingThenDescendingAndAnotherColumnAscending) {
    ASSERT_TRUE(m_list.SetHeadings("昵称,100;金币,60"));
    m_list.AddItem(Texts({"b", "10.00"}));
    m_list.AddItem(Texts({"c", "-3"}));
    m_list.AddItem(Texts({"a", "9.00"}));
    m_list.AddItem(Texts({"d", "12.50"}));
    ClickColumn(1);
    // The order is by value. As text, "10.00" and "12.50" would come before "9.00".
    EXPECT_EQ(Column(1), (std::vector<std::string>{"-3", "9.00", "10.00", "12.50"}));
    EXPECT_EQ(m_list.GetSortHeader().GetSortColumn(), 1);
    ClickColumn(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12.50", "10.00", "9.00", "-3"}));
    EXPECT_FALSE(m_list.IsAscending());
    // The list is descending at this point, so ascending order here shows that a different column
    // starts afresh and does not inherit the direction.
    ClickColumn(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(m_list.IsAscending());
    EXPECT_EQ(m_list.GetSortColumn(), 0);
}

TEST_F(SortList, HeaderWidthsGoThroughAnArchive) {
    ASSERT_TRUE(m_list.SetHeadings("a,80;b,60;c,40"));
    CArchive out;
    m_list.GetSortHeader().Serialize(out);
    // Four words of four bytes: the column count, then three widths.
    EXPECT_EQ(out.GetData().size(), 16u);
    struct Case {
        std::vector<int32_t> words;
        std::vector<int> widths;
    };
    // The first word is the count and has to match the three columns, otherwise no width is
    // applied. In the last case the count matches but only two widths follow, so the first two
    // columns change and the third keeps its 40.
    const Case cases[] = {
        {{3, 11, 22, 33}, {11, 22, 33}}, // matching count
        {{2, 50, 50}, {80, 60, 40}},     // a different count
        {{3, 70, 70}, {70, 70, 40}},     // the archive ends early: what was read stays
    };
    for (const Case& c : cases) {
        ResetWidths();
        const std::vector<BYTE> block = Block(c.words);
        // An archive built over a block is for reading, so the same Serialize call now sets the
        // widths where it stored them before.
        CArchive in(block.data(), static_cast<UINT>(block.size()));
        m_list.GetSortHeader().Serialize(in);
        EXPECT_EQ(Widths(), c.widths) << c.words[0];
    }
}

TEST_F(SortList, ColumnWidthsComeFromTheProfileUnlessTheBlockIsShort) {
    CWinApp* app = AfxGetApp();
    ASSERT_TRUE(app);
    // The application object holds only a pointer to this text. Being static, the text stays valid
    // even if a failed assertion leaves the test before the pointer is cleared.
    static const std::string path = ProfilePath();
    app->m_pszProfileName = path.c_str();
    ASSERT_TRUE(m_list.SetHeadings("a,80;b,60;c,40"));
    struct Case {
        std::vector<int32_t> words;
        std::vector<int> widths;
    };
    // Unlike the archive case above, a block with too few widths changes nothing at all, so the
    // third case keeps 80, 60, 40. An empty block is ignored too.
    const Case cases[] = {
        {{3, 11, 22, 33}, {11, 22, 33}},
        {{2, 50, 50}, {80, 60, 40}},
        {{3, 70, 70}, {80, 60, 40}}, // shorter than its count says: ignored
        {{}, {80, 60, 40}},
    };
    for (const Case& c : cases) {
        ResetWidths();
        const std::vector<BYTE> block = Block(c.words);
        // The entry name is the list's control id in decimal, so it has to match the id given in
        // SetUp.
        ASSERT_TRUE(app->WriteProfileBinary("ListCtrls", "1042", block.data(),
                                            static_cast<UINT>(block.size())));
        m_list.LoadColumnWidths();
        // Labelled by the number of words, since the empty case has no first word to show.
        EXPECT_EQ(Widths(), c.widths) << c.words.size();
    }
    ::DeleteFileA(path.c_str());
    // Cleared so that later tests do not go on using the deleted file.
    app->m_pszProfileName = nullptr;
}

TEST_F(SortList, RowsAlternateTheirBackgrounds) {
    ASSERT_TRUE(m_list.SetHeadings("昵称,120"));
    for (const char* name : {"张三", "李四", "王五"})
        m_list.AddItem(Texts({name}));
    m_list.SetRowColors(RGB(200, 0, 0), RGB(0, 0, 200));
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr = {m_list.GetSafeHwnd(), 1042, static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    // This answer asks the list view for a notification per item; without it the row colours would
    // never be requested.
    EXPECT_EQ(m_owner.SendMessage(WM_NOTIFY, 1042, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    for (DWORD row = 0; row < 3; ++row) {
        draw.nmcd.dwItemSpec = row;
        m_owner.SendMessage(WM_NOTIFY, 1042, reinterpret_cast<LPARAM>(&draw));
        // Even rows take the second colour and odd rows the first. The structure is reused, but
        // neighbouring rows differ, so a value left over from the previous row would fail.
        EXPECT_EQ(draw.clrTextBk, row % 2 ? RGB(200, 0, 0) : RGB(0, 0, 200)) << row;
    }
}

} // namespace

// The test program's application object, for its profile.
CWinApp theListTestApp;
