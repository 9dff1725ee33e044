/*
 * Extends a list control with image-drawn scroll bars and header, its own selection colours, and
 * sorting by column. A RowRecord hangs on the item data of each row made by InsertItemEx and keeps
 * copies of its texts, which the sort callback compares. Records are reachable only through the
 * item data, so they have to be freed before the items go. Init creates and places the bars; after
 * that, painting, key and wheel handlers call UpdateScrollBars to keep the thumbs in step with the
 * list.
 */
#include "SkinListCtrl.h"

#include "FlatScrollBars.h"

#include "CxImage.h"
#include "PaintDC.h"
#include "SkinPieces.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// The row's kept texts, one entry per column at insertion; null while the
// column was never set.
struct CSkinListCtrl::RowRecord {
    // Each non-null entry is an array owned by the record and freed in its destructor, so a record
    // must not be copied.
    std::vector<char*> texts;
    explicit RowRecord(size_t columns) : texts(columns, nullptr) {}
    ~RowRecord() {
        for (char* text : texts)
            delete[] text;
    }
    // The column is not checked here; callers must keep it in range. The new copy is made before
    // the old one is freed, so passing the kept text itself works.
    void Set(size_t column, const char* text) {
        const size_t length = std::strlen(text);
        char* copy = new char[length + 1];
        std::memcpy(copy, text, length + 1);
        delete[] texts[column];
        texts[column] = copy;
    }
    // A column out of range answers null, just like one never set.
    const char* Get(int column) const {
        if (column < 0 || static_cast<size_t>(column) >= texts.size()) return nullptr;
        return texts[static_cast<size_t>(column)];
    }
};

// clang-format off
BEGIN_MESSAGE_MAP(CSkinListCtrl, CListCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_MOUSEWHEEL, &CSkinListCtrl::OnMouseWheel)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSkinListCtrl::OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSkinListCtrl::OnColumnClick)
END_MESSAGE_MAP()
// clang-format on

CSkinListCtrl::CSkinListCtrl() = default;

CSkinListCtrl::~CSkinListCtrl() {
    // Without a window there is no item data to walk; OnDestroy has then already freed the
    // records.
    if (m_hWnd && ::IsWindow(m_hWnd)) FreeRecords();
}

void CSkinListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // A list without a header leaves m_header without a window, which Init and OnPaint test for.
    if (GetStyle() & LVS_NOCOLUMNHEADER) return;
    if (HWND header = GetHeaderWindow()) m_header.SubclassWindow(header);
}

// May be called again to change the images: the bars are created only once. They are children of
// the list's parent, not of the list, so the list needs a parent by now. They start with an empty
// rectangle and get their place from PositionScrollBars at the end.
void CSkinListCtrl::Init(CxImage* headerBackground, CxImage* headerDivider, CxImage* headerEnd,
                         CxImage* vTop, CxImage* vUp, CxImage* vTrack, CxImage* vDown,
                         CxImage* vBottom, CxImage* vThumb, CxImage* hLeft, CxImage* hTrack,
                         CxImage* hRight, CxImage* hThumb) {
    m_header.SetImages(headerBackground, headerDivider, headerEnd);
    m_vBar.SetImages(vTop, vUp, vTrack, vDown, vBottom, vThumb);
    m_hBar.SetImages(hLeft, hTrack, hRight, hThumb);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
    const CRect none(0, 0, 0, 0);
    CWnd* parent = GetParent();
    if (!m_vBar.GetSafeHwnd()) m_vBar.Create("", style, none, parent, 0xFFFF);
    if (!m_hBar.GetSafeHwnd()) m_hBar.Create("", style, none, parent, 0xFFFF);
    m_vBar.SetList(this);
    m_hBar.SetList(this);
    // The header takes its height from the new background at its next
    // layout, which a size change brings.
    if (m_header.GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    PositionScrollBars();
}

void CSkinListCtrl::InitFlatScrollBars() {
    DisableFlatScrollBars(m_hWnd, false);
    // Header dragging lets the user reorder columns, which is why the header paints by column
    // order and not by index.
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
}

void CSkinListCtrl::SetSelectionColours(COLORREF text, COLORREF background) {
    m_selectedText = text;
    m_selectedBack = background;
}

// Places the bars outside the list, along its right and bottom edges, in the parent's coordinates.
// For a list of 300 by 200 at the origin and a horizontal thumb 16 high, the vertical bar starts
// at x 300 and is 216 high, covering the corner, and the horizontal one starts at y 200 and is 301
// wide. Call it again after moving or resizing the list.
void CSkinListCtrl::PositionScrollBars() {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    if (m_vBar.GetSafeHwnd())
        m_vBar.MoveWindow(r.right, r.top, m_vBar.ThumbWidth(), r.Height() + m_hBar.ThumbHeight());
    if (m_hBar.GetSafeHwnd())
        m_hBar.MoveWindow(r.left, r.bottom, r.Width() + 1, m_hBar.ThumbHeight());
    UpdateScrollBars();
}

void CSkinListCtrl::UpdateScrollBars() {
    m_vBar.UpdateThumbPosition();
    m_hBar.UpdateThumbPosition();
}

// Null for a row out of range or one without a record. Any other item data would be taken for a
// RowRecord, so callers must not store their own.
CSkinListCtrl::RowRecord* CSkinListCtrl::Record(int row) {
    if (row < 0 || row >= GetItemCount()) return nullptr;
    return reinterpret_cast<RowRecord*>(GetItemData(row));
}

int CSkinListCtrl::InsertItemEx(int index, const char* text) {
    const int row = InsertItem(index, text);
    if (row < 0) return row;
    SetItemText(row, 1, text);
    // The record gets its size now: columns added later have no entry in this row, and
    // SetItemTextEx refuses them. At least one entry is made, so that column 0 can be kept.
    int columns = GetColumnCount();
    if (columns < 1) columns = 1;
    auto* record = new RowRecord(static_cast<size_t>(columns));
    record->Set(0, text);
    SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    return row;
}

int CSkinListCtrl::SetItemTextEx(int row, int column, const char* text) {
    RowRecord* record = Record(row);
    // A column the row has no entry for is refused like one the control
    // refuses: the kept texts stay as they are.
    if (!record || !record->Get(0) || column < 0 ||
        static_cast<size_t>(column) >= record->texts.size())
        return 0;
    // The control goes first; if it refuses, the kept text stays unchanged and both still agree.
    if (!SetItemText(row, column, text)) return 0;
    record->Set(static_cast<size_t>(column), text);
    return 1;
}

// The pointer belongs to the record and dies when that column is set again or the records are
// freed.
const char* CSkinListCtrl::GetKeptText(int row, int column) {
    RowRecord* record = Record(row);
    return record ? record->Get(column) : nullptr;
}

void CSkinListCtrl::FreeRecords() {
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        delete reinterpret_cast<RowRecord*>(GetItemData(row));
        // Clearing the item data makes a second pass harmless, since deleting null does nothing,
        // and keeps Record from returning a freed pointer.
        SetItemData(row, 0);
    }
}

void CSkinListCtrl::DeleteAllItemsEx() {
    // Has to come first: once the items are deleted, nothing leads to their records.
    FreeRecords();
    DeleteAllItems();
}

void CSkinListCtrl::OnDestroy() {
    // Runs while the items still exist, ahead of the base class handling.
    FreeRecords();
    CListCtrl::OnDestroy();
}

void CSkinListCtrl::SortItems(int column, int ascending) {
    // The callback receives a single extra value, the list pointer, so column and direction travel
    // in members. OnColumnClick reads them again to decide whether to reverse.
    m_sortColumn = column;
    m_sortAscending = ascending;
    CListCtrl::SortItems(&CSkinListCtrl::CompareItems, reinterpret_cast<DWORD_PTR>(this));
}

// Accepts digits, spaces and minus signs in any place and at most one dot: "-5" and "1 200" pass,
// "1.2.3" does not. An empty text passes too. Double-byte characters are refused.
bool CSkinListCtrl::IsNumberText(const char* text) {
    int dots = 0;
    for (const char* p = text; *p;) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(*p))) return false;
        const char c = *p;
        if (c == '.') {
            if (++dots > 1) return false;
        } else if (!(c >= '0' && c <= '9') && c != ' ' && c != '-') {
            return false;
        }
        p = ::CharNextA(p);
    }
    return true;
}

// Checks only the shape, two digits, two digits and four digits parted by slashes; "99/99/2020"
// passes as well.
bool CSkinListCtrl::IsDateText(const char* text) {
    if (std::strlen(text) != 10) return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return text[2] == '/' && text[5] == '/';
}

namespace {

// Expects digits only; CompareTexts ensures this by testing both texts with IsDateText first.
int Number(const char* text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

int CompareDates(const char* a, const char* b) {
    struct Field {
        int from, count;
    };
    // Compares the last four digits first, then the middle pair, then the first pair. "05/03/2021"
    // against "20/01/2021" ties on 2021, then 3 exceeds 1, so the first is later although it would
    // come first as text.
    for (Field f : {Field{6, 4}, Field{3, 2}, Field{0, 2}}) {
        const int x = Number(a, f.from, f.count), y = Number(b, f.from, f.count);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Comparing instead of subtracting avoids overflow with large values of opposite sign.
int Sign(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// The first text picks the kind of comparison: numeric values put "9" before "10", dates need both
// texts to have the date shape, and the rest go by lstrcmpA. Descending order swaps the operands.
int CSkinListCtrl::CompareTexts(const char* t1, const char* t2, int ascending) {
    // A cell never set keeps no text: it sorts as an empty one.
    if (!t1) t1 = "";
    if (!t2) t2 = "";
    if (IsNumberText(t1)) {
        const int a = std::atoi(t1), b = std::atoi(t2);
        return ascending ? Sign(a, b) : Sign(b, a);
    }
    if (!IsDateText(t1)) return ascending ? ::lstrcmpA(t1, t2) : ::lstrcmpA(t2, t1);
    if (!IsDateText(t2)) return ascending ? ::lstrcmpA(t1, t2) : ::lstrcmpA(t2, t1);
    return ascending ? CompareDates(t1, t2) : CompareDates(t2, t1);
}

int CALLBACK CSkinListCtrl::CompareItems(LPARAM item1, LPARAM item2, LPARAM list) {
    auto* self = reinterpret_cast<CSkinListCtrl*>(list);
    auto* r1 = reinterpret_cast<RowRecord*>(item1);
    auto* r2 = reinterpret_cast<RowRecord*>(item2);
    // A row without a record is treated as having no text, and CompareTexts sorts it as empty.
    const char* t1 = r1 ? r1->Get(self->m_sortColumn) : nullptr;
    const char* t2 = r2 ? r2->Get(self->m_sortColumn) : nullptr;
    return CompareTexts(t1, t2, self->m_sortAscending);
}

void CSkinListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // Another column starts ascending; a further click on the same one reverses the direction.
    const int ascending = (column != m_sortColumn || !m_sortAscending) ? 1 : 0;
    SortItems(column, ascending);
    *result = 0;
}

// Runs in stages, each asking for the next: the control's prepaint requests a call per item, and
// the item's prepaint requests one after painting. m_restoreSelection carries the lifted selection
// from an item's prepaint to its postpaint, so that only rows that were selected get it back.
void CSkinListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = 0;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT: {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            draw->clrText = m_selectedText;
            draw->clrTextBk = m_selectedBack;
            // The control would paint its own selection colours: the state
            // is lifted for the painting and put back after it.
            SetItemState(row, 0, LVIS_SELECTED);
            // The state passed with this notification was taken earlier and needs clearing as
            // well.
            draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
            m_restoreSelection = true;
        }
        *result = CDRF_NOTIFYPOSTPAINT;
        break;
    }
    case CDDS_ITEMPOSTPAINT:
        if (m_restoreSelection) {
            SetItemState(static_cast<int>(draw->nmcd.dwItemSpec), LVIS_SELECTED, LVIS_SELECTED);
            m_restoreSelection = false;
        }
        break;
    default:
        break;
    }
}

BOOL CSkinListCtrl::OnEraseBkgnd(CDC*) {
    // Scrolling brings erase requests, so the thumbs are brought up to date here too. The
    // background is filled in OnPaint.
    UpdateScrollBars();
    return TRUE;
}

void CSkinListCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    HDC mem = back.GetSafeHdc();
    // The header paints itself: leave its rectangle alone.
    if (m_header.GetSafeHwnd() && m_header.IsWindowVisible()) {
        CRect headerRect;
        m_header.GetWindowRect(&headerRect);
        ScreenToClient(&headerRect);
        ::ExcludeClipRect(dc, headerRect.left, headerRect.top, headerRect.right, headerRect.bottom);
    }
    HBRUSH brush = ::CreateSolidBrush(GetBkColor());
    ::FillRect(mem, &client, brush);
    ::DeleteObject(brush);
    UpdateScrollBars();
    // The list view draws into the device context passed as wParam, so the rows land in the buffer
    // and reach the screen in a single copy. The clip set on the window DC keeps that copy off the
    // header.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    ::BitBlt(dc, 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CSkinListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The base class goes first, because the key may scroll the list and the thumbs must show the
    // position after it.
    CListCtrl::OnKeyDown(key, repeat, flags);
    UpdateScrollBars();
}

void CSkinListCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    CListCtrl::OnKeyUp(key, repeat, flags);
    UpdateScrollBars();
}

LRESULT CSkinListCtrl::OnMouseWheel(WPARAM, LPARAM) {
    // The default handling does the scrolling; only then is there a new position for the bars to
    // follow.
    const LRESULT result = Default();
    UpdateScrollBars();
    return result;
}
