/*
 * Paints a list's column header from three images and keeps its columns at a fixed width. OnLayout
 * sets the height from the background image, OnPaint composes the whole header in a back buffer
 * and copies it out in one step, and OnChildNotify answers the resize notifications that the
 * parent list hands back. SetImages should come before the first layout, because the height is
 * read from the background only then.
 */
#include "SkinHeaderCtrl.h"

#include "CxImage.h"
#include "PaintDC.h"
#include "SkinPieces.h"

#include <commctrl.h>

using skin::Height;
using skin::Width;

// clang-format off
BEGIN_MESSAGE_MAP(CSkinHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(HDM_LAYOUT, &CSkinHeaderCtrl::OnLayout)
END_MESSAGE_MAP()
// clang-format on

CSkinHeaderCtrl::CSkinHeaderCtrl() = default;
CSkinHeaderCtrl::~CSkinHeaderCtrl() = default;

// Keeps the pointers without copying or owning the images, so they must outlive the header.
// Nothing is redrawn or laid out again here; the caller has to bring that about.
void CSkinHeaderCtrl::SetImages(CxImage* background, CxImage* divider, CxImage* end) {
    m_pBackground = background;
    m_pDivider = divider;
    m_pEnd = end;
}

void CSkinHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CSkinHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The header's notifications reach the list first, which offers them
    // here: no column may be resized.
    if (message == WM_NOTIFY) {
        // Both the ANSI and the wide codes are listed, since which one arrives depends on the
        // format the header uses. A result of TRUE refuses the start of a drag.
        switch (reinterpret_cast<NMHDR*>(lParam)->code) {
        case HDN_BEGINTRACKA:
        case HDN_BEGINTRACKW:
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            *result = TRUE;
            return TRUE;
        case HDN_TRACKA:
        case HDN_TRACKW:
            *result = 0;
            return TRUE;
        default:
            break;
        }
    }
    return CHeaderCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CSkinHeaderCtrl::OnLayout(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    // The default handling has to run first: it fills in the position and rectangle that are then
    // corrected. With a background 24 pixels high, the header becomes 24 high and the list's rows
    // start at 24.
    const LRESULT result = Default();
    if (m_pBackground && layout && layout->pwpos && layout->prc) {
        layout->pwpos->cy = Height(m_pBackground);
        layout->prc->top = Height(m_pBackground);
    }
    return result;
}

// TRUE reports the background as handled, since OnPaint fills the whole client area; erasing as
// well would flicker.
BOOL CSkinHeaderCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CSkinHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    HDC mem = back.GetSafeHdc();
    // The list's own background colour shows wherever the images do not cover the header.
    const COLORREF background =
        static_cast<COLORREF>(::SendMessageA(::GetParent(m_hWnd), LVM_GETBKCOLOR, 0, 0));
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(mem, &client, brush);
    ::DeleteObject(brush);
    if (m_pBackground)
        skin::StretchFirstColumn(m_pBackground, mem, Width(m_pDivider), 0, client.Width(),
                                 Height(m_pBackground));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(mem, font) : nullptr;
    ::SetBkMode(mem, TRANSPARENT);
    ::SetTextColor(mem, m_textColour);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        HDITEMA item{};
        char caption[256] = "";
        // The order is requested because columns may have been dragged: index i is not the place
        // on screen, and order 0 is the leftmost column.
        item.mask = HDI_TEXT | HDI_ORDER;
        item.pszText = caption;
        item.cchTextMax = sizeof(caption);
        GetItem(i, &item);
        if (item.iOrder == 0) {
            skin::Draw(m_pDivider, mem, rect.left, 0);
        } else {
            skin::Draw(m_pDivider, mem, rect.left - 1, 0);
            skin::StretchFirstColumn(m_pBackground, mem, rect.left + 1, 0, 1,
                                     Height(m_pBackground));
        }
        skin::Draw(m_pEnd, mem, rect.right - Width(m_pEnd), 0);
        CRect text = rect;
        text.DeflateRect(2, 2);
        ::DrawTextA(mem, caption, -1, &text,
                    DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The font belongs to the control and must not stay selected in the buffer's device context.
    if (oldFont) ::SelectObject(mem, oldFont);
    m_back.Present(dc, client);
}
