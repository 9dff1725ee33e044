/*
 * A report list that sorts by its own copy of the cell texts. AddItem makes a RowRecord for each
 * row and stores its pointer as the row's item data; SetItemText keeps the copy in step, and the
 * delete and destroy paths free it. A click on a column heading leads through SortItems to
 * CompareFunction, which sees only those records. Columns must be set by SetHeadings before rows
 * are added.
 */
#include "SortListCtrl.h"

#include "Archive.h"
#include "SortCompare.h"
#include "WinApp.h"

#include <cstdlib>

// clang-format off
BEGIN_MESSAGE_MAP(CSortListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSortListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSortListCtrl::OnCustomDraw)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CSortListCtrl::~CSortListCtrl() {
    // Does nothing once the window is gone; OnDestroy has freed the records by then.
    FreeRecords();
}

BOOL CSortListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // PreSubclassWindow can run inside the base Create, before the header is ready; the flag holds
    // it off, and the header is taken over once creation has succeeded.
    m_creating = true;
    const BOOL made = CListCtrl::Create(style | LVS_REPORT, rect, parent, id);
    m_creating = false;
    if (made) TakeOverHeader();
    return made;
}

void CSortListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    if (!m_creating) TakeOverHeader(); // a dialog's list already has its header
}

void CSortListCtrl::TakeOverHeader() {
    HWND header = GetHeaderWindow();
    // A header that is already attached is left alone, so a repeated call does no harm.
    if (header && !m_header.GetSafeHwnd()) m_header.SubclassWindow(header);
}

// Reads "name,width" pairs split by semicolons: "Name,100;Score,60" makes columns 100 and 60 wide.
// A rest without a comma is ignored. New columns follow those already present, and after a failure
// the ones already inserted stay.
BOOL CSortListCtrl::SetHeadings(const char* headings) {
    const CString text = headings ? headings : "";
    int start = 0;
    while (start < text.GetLength()) {
        const int comma = text.Find(',', start);
        if (comma < 0) break;
        int end = text.Find(';', comma + 1);
        if (end < 0) end = text.GetLength();
        const CString name = text.Mid(start, comma - start);
        const int width = std::atoi(text.Mid(comma + 1, end - comma - 1));
        if (InsertColumn(m_columnCount, name, LVCFMT_LEFT, width) < 0) return FALSE;
        ++m_columnCount;
        start = end + 1;
    }
    return TRUE;
}

int CSortListCtrl::AddItem(const CStringArray& texts) {
    if (m_columnCount < 1) return -1;
    auto* record = new RowRecord;
    // The record gets one text for every column: missing texts become empty and surplus ones are
    // dropped.
    for (int column = 0; column < m_columnCount; ++column)
        record->texts.Add(column < texts.GetSize() ? texts[column] : CString());
    const int row = InsertItem(GetItemCount(), record->texts[0]);
    if (row < 0) {
        // The row owns the record only after SetItemData, so a failed insertion must free it here.
        delete record;
        return -1;
    }
    for (int column = 1; column < m_columnCount; ++column)
        CListCtrl::SetItemText(row, column, record->texts[column]);
    SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    return row;
}

CSortListCtrl::RowRecord* CSortListCtrl::Record(int row) const {
    return reinterpret_cast<RowRecord*>(GetItemData(row));
}

BOOL CSortListCtrl::SetItemText(int row, int column, const char* text) {
    if (!CListCtrl::SetItemText(row, column, text)) return FALSE;
    // Sorting reads the record, not the control, so a text changed only in the control would sort
    // by its old value.
    if (RowRecord* record = Record(row))
        if (column >= 0 && column < record->texts.GetSize()) record->texts[column] = text;
    return TRUE;
}

BOOL CSortListCtrl::SetItemValue(int row, int value) {
    RowRecord* record = row >= 0 && row < GetItemCount() ? Record(row) : nullptr;
    if (!record) return FALSE;
    record->value = value;
    return TRUE;
}

const CStringArray* CSortListCtrl::GetItemTexts(int row) const {
    RowRecord* record = row >= 0 && row < GetItemCount() ? Record(row) : nullptr;
    return record ? &record->texts : nullptr;
}

BOOL CSortListCtrl::DeleteItem(int row) {
    if (row >= 0 && row < GetItemCount()) {
        // The record is reachable only through the row, so it goes first. Clearing the item data
        // keeps a row that the base call fails to remove from pointing to freed memory.
        delete Record(row);
        SetItemData(row, 0);
    }
    return CListCtrl::DeleteItem(row);
}

BOOL CSortListCtrl::DeleteAllItems() {
    FreeRecords();
    return CListCtrl::DeleteAllItems();
}

void CSortListCtrl::FreeRecords() {
    // The pointers live in the control's rows, so without a window there is nothing to walk.
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    for (int row = GetItemCount() - 1; row >= 0; --row) {
        delete Record(row);
        // Cleared so that a later pass deletes null, which does nothing.
        SetItemData(row, 0);
    }
}

void CSortListCtrl::SortItems(int column, BOOL ascending) {
    // Column and direction are set before the sort, because CompareFunction reads them through the
    // list pointer.
    m_sortColumn = column;
    m_ascending = ascending ? 1 : 0;
    if (m_header.GetSafeHwnd()) m_header.SetSortArrow(column, ascending);
    CListCtrl::SortItems(CompareFunction, reinterpret_cast<DWORD_PTR>(this));
}

// The control passes the item data of two rows, which are their records, and the list given to
// SortItems. A row without a record, or with no text in this column, compares as an empty cell.
int CALLBACK CSortListCtrl::CompareFunction(LPARAM first, LPARAM second, LPARAM list) {
    const auto* self = reinterpret_cast<const CSortListCtrl*>(list);
    const auto* a = reinterpret_cast<const RowRecord*>(first);
    const auto* b = reinterpret_cast<const RowRecord*>(second);
    const int column = self->m_sortColumn;
    const auto cell = [column](const RowRecord* record) -> const char* {
        return record && column >= 0 && column < record->texts.GetSize()
                   ? record->texts[column].GetString()
                   : "";
    };
    // lstrcmpA is stdcall in 32-bit builds: called through a plain function.
    const auto compare = [](const char* x, const char* y) { return ::lstrcmpA(x, y); };
    const int order = sortcells::Compare(cell(a), cell(b), compare);
    // Compare gives only -1, 0 or 1, so negating reverses the order and leaves equal cells equal.
    return self->m_ascending ? order : -order;
}

void CSortListCtrl::SetRowColors(COLORREF odd, COLORREF even) {
    m_oddColor = odd;
    m_evenColor = even;
    if (m_hWnd) Invalidate();
}

// Widths are stored under the list's control id, so the header must be attached and its columns
// inserted before this call.
void CSortListCtrl::LoadColumnWidths() {
    CWinApp* app = AfxGetApp();
    if (!app || !m_header.GetSafeHwnd()) return;
    BYTE* data = nullptr;
    UINT bytes = 0;
    CString entry;
    entry.Format("%d", GetDlgCtrlID());
    if (app->GetProfileBinary("ListCtrls", entry, &data, &bytes) && bytes >= 4) {
        // A block shorter than its count says is ignored.
        const uint32_t count =
            static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
            static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
        // The count is checked by division because multiplying a large one by 4 could overflow.
        // Three widths need 16 bytes: (16 - 4) / 4 = 3.
        if (count <= (bytes - 4) / 4) {
            CArchive archive(data, bytes);
            m_header.Serialize(archive);
            m_header.Invalidate();
        }
    }
    // The profile block belongs to the caller, even when it was too short to use; deleting null is
    // harmless.
    delete[] data;
}

void CSortListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // A new column starts ascending; clicking the same one again switches between descending and
    // ascending.
    SortItems(column, !(column == m_sortColumn && m_ascending));
    *result = 0;
}

void CSortListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    // Item stages are reported only if this first stage asks for them, so the row colours depend
    // on this answer.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // Rows count from 0, so the top row gets m_evenColor.
        draw->clrTextBk = (draw->nmcd.dwItemSpec % 2) ? m_oddColor : m_evenColor;
    }
}

void CSortListCtrl::OnDestroy() {
    // The rows still exist at this point, and with them the only pointers to the records, so this
    // comes before the base class handler.
    FreeRecords();
    CListCtrl::OnDestroy();
}
