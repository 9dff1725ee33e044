/*
 * Paints the list's header in one pass through a back buffer, using the column texts and
 * rectangles the control itself holds. Serialize copies the column widths to or from an archive,
 * and SetSortArrow records the sort state and repaints.
 */
#include "SortHeaderCtrl.h"

#include "Archive.h"
#include "LobbySkin.h"
#include "PaintDC.h"
#include "SelectGuard.h"
#include "SkinRes.h"

#include <optional>

// clang-format off
BEGIN_MESSAGE_MAP(CSortHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

void CSortHeaderCtrl::SetSortArrow(int column, BOOL ascending) {
    m_sortColumn = column;
    m_ascending = ascending ? 1 : 0;
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    // The format is read first so that the column's other format bits survive the added flag; a
    // column that does not exist is skipped.
    if (GetItem(column, &item)) {
        item.fmt |= HDF_OWNERDRAW;
        SetItem(column, &item);
    }
    Invalidate();
}

void CSortHeaderCtrl::Serialize(CArchive& archive) {
    const int count = GetItemCount();
    if (archive.IsStoring()) {
        archive << static_cast<int32_t>(count);
        for (int i = 0; i < count; ++i) {
            HDITEMA item{};
            item.mask = HDI_WIDTH;
            GetItem(i, &item);
            archive << static_cast<int32_t>(item.cxy);
        }
        return;
    }
    int32_t stored = 0;
    archive >> stored;
    // Widths saved for a different number of columns would land on the wrong ones, so the present
    // widths stay.
    if (archive.Failed() || stored != count) return;
    for (int i = 0; i < count; ++i) {
        int32_t width = 0;
        archive >> width;
        // If the data ends early, the widths already applied remain.
        if (archive.Failed()) return;
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        SetItem(i, &item);
    }
}

BOOL CSortHeaderCtrl::OnEraseBkgnd(CDC*) {
    // OnPaint fills the whole client area, so nothing needs erasing.
    return TRUE;
}

void CSortHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, RGB(255, 255, 255));
    if (CSkinRes* skin = GetLobbySkin()) skin->DrawFrame(&back, client, 5);
    std::optional<CSelectGuard> selection;
    // WM_GETFONT returns null when no font was set; the buffer's current font is then used.
    if (HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)))
        selection.emplace(back, font);
    back.SetBkMode(TRANSPARENT);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        char caption[256] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = caption;
        // The size includes the terminator, so a caption shows at most 255 characters.
        item.cchTextMax = sizeof(caption);
        GetItem(i, &item);
        CRect column;
        GetItemRect(i, &column);
        back.DrawText(caption, -1, &column, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::MoveToEx(back, column.right - 1, column.top, nullptr);
        ::LineTo(back, column.right - 1, column.bottom);
    }
    m_back.Present(dc, client);
}
