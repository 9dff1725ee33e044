// CSkinListCtrl: the card-game client's report list (the panel's ranking
// list). It keeps its own copy of every cell set through InsertItemEx and
// SetItemTextEx, sorts by any column recognising numbers and dates, paints
// selected rows in its own colours, and draws its header and scroll bars
// from images (CSkinHeaderCtrl, CSkinVerticleScrollbar,
// CSkinHorizontalScrollbar beside it in its parent).
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "ListCtrl.h"
#include "SkinHeaderCtrl.h"
#include "SkinHorizontalScrollbar.h"
#include "SkinVerticleScrollbar.h"

class CxImage;

class CSkinListCtrl : public CListCtrl {
public:
    CSkinListCtrl();
    ~CSkinListCtrl() override;

    // Header background, divider, end; vertical top cap, up arrow, track,
    // down arrow, bottom cap, thumb; horizontal left arrow, track, right
    // arrow, thumb. Creates and places the two bars in the list's parent.
    void Init(CxImage* headerBackground, CxImage* headerDivider, CxImage* headerEnd, CxImage* vTop,
              CxImage* vUp, CxImage* vTrack, CxImage* vDown, CxImage* vBottom, CxImage* vThumb,
              CxImage* hLeft, CxImage* hTrack, CxImage* hRight, CxImage* hThumb);
    void InitFlatScrollBars();
    void SetSelectionColours(COLORREF text, COLORREF background);
    COLORREF GetSelectionTextColour() const { return m_selectedText; }
    COLORREF GetSelectionBackColour() const { return m_selectedBack; }

    // A row with text in column 0 (also shown in column 1); its index.
    int InsertItemEx(int index, const char* text);
    // 1, or 0 when the row or column does not exist or the control refuses.
    int SetItemTextEx(int row, int column, const char* text);
    void DeleteAllItemsEx();
    // The kept text of a cell; null when it was never set.
    const char* GetKeptText(int row, int column);
    void SortItems(int column, int ascending);
    int GetSortColumn() const { return m_sortColumn; }
    int IsSortAscending() const { return m_sortAscending; }
    void PositionScrollBars();
    void UpdateScrollBars();

    CSkinHeaderCtrl& Header() { return m_header; }
    CSkinVerticleScrollbar& VerticalBar() { return m_vBar; }
    CSkinHorizontalScrollbar& HorizontalBar() { return m_hBar; }

    // The sort order of two kept texts (null reads as ""): numbers by value,
    // dates (dd/mm/yyyy) by year, month, day, anything else as text.
    static int CompareTexts(const char* t1, const char* t2, int ascending);
    static bool IsNumberText(const char* text);
    static bool IsDateText(const char* text);
    static int CALLBACK CompareItems(LPARAM item1, LPARAM item2, LPARAM list);

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct RowRecord;
    RowRecord* Record(int row);
    void FreeRecords();

    CSkinHeaderCtrl m_header;
    COLORREF m_selectedText = 0xE5E5E5;
    COLORREF m_selectedBack = 0xA57B73;
    CSkinVerticleScrollbar m_vBar;
    CSkinHorizontalScrollbar m_hBar;
    int m_sortColumn = -1;
    int m_sortAscending = 1;
    // A selected row whose selection is lifted while it paints.
    bool m_restoreSelection = false;
    CBackBuffer m_back;
};
