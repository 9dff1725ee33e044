// CSortListCtrl: the lobby's report list (the room's players). Columns come
// from one text ("name,width;name,width"); every row keeps copies of its
// texts and one int in a row record of its own; a click on a column sorts
// by it (numbers by value, other texts as text), rows alternate two
// background colours, and the skinned header's widths can be restored from
// the profile (section "ListCtrls", entry the control id).
//
// Threads: the user-interface thread.
#pragma once

#include "ListCtrl.h"
#include "SortHeaderCtrl.h"
#include "StringArray.h"

class CSortListCtrl : public CListCtrl {
public:
    // One row's record, the item data of its row.
    struct RowRecord {
        CStringArray texts;
        int value = 0;
    };

    CSortListCtrl() = default;
    ~CSortListCtrl() override;

    // A list view made as a child of parent, with its header taken over.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    BOOL SetHeadings(const char* headings);
    int GetColumnCount() const { return m_columnCount; }
    // A row of one text per column (missing texts are empty, extra ones
    // ignored); its index, or -1.
    int AddItem(const CStringArray& texts);
    BOOL SetItemText(int row, int column, const char* text);
    BOOL SetItemValue(int row, int value);
    const CStringArray* GetItemTexts(int row) const;
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    void SortItems(int column, BOOL ascending);
    void SetRowColors(COLORREF odd, COLORREF even);
    void LoadColumnWidths();

    int GetSortColumn() const { return m_sortColumn; }
    int IsAscending() const { return m_ascending; }
    CSortHeaderCtrl& GetSortHeader() { return m_header; }

    static int CALLBACK CompareFunction(LPARAM first, LPARAM second, LPARAM list);

protected:
    void PreSubclassWindow() override;
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void TakeOverHeader();
    void FreeRecords();
    RowRecord* Record(int row) const;

    CSortHeaderCtrl m_header;
    COLORREF m_oddColor = RGB(255, 255, 255);
    COLORREF m_evenColor = RGB(255, 255, 255);
    int m_columnCount = 0;
    int m_sortColumn = -1;
    int m_ascending = 1;
    bool m_creating = false;
};
