/*
 * Composes the button in the back buffer, backdrop first and image cell on top, then presents it.
 * DrawItem and DrawBackground both go through Paint, so a repaint asked for by the parent matches
 * the normal look of an ordinary one.
 */
#include "PngButton1.h"

#include "Bitmap.h"
#include "ClientDC.h"
#include "LobbySkin.h"
#include "SelectGuard.h"
#include "SkinRes.h"

#include <algorithm>

void CPngButton1::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC target(item->hDC);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    Paint(&target, CRect(item->rcItem), pressed ? 2 : m_hover ? 1 : 0);
}

void CPngButton1::DrawBackground() {
    // Without a window there is no device context to paint on.
    if (!m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(&dc, client, 0);
}

void CPngButton1::Paint(CDC* target, const CRect& client, int cell) {
    // The buffer helpers take their target and size from a draw-item structure, so one is filled
    // with just those two fields.
    DRAWITEMSTRUCT item{};
    item.hDC = target->GetSafeHdc();
    item.rcItem = client;
    CDC& dc = PrepareBuffer(&item);
    // The buffer is kept between paints: each paint starts from a fresh
    // picture (black, as a new memory bitmap is), so that transparent
    // pixels never show the cell drawn before.
    dc.FillSolidRect(0, 0, std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1),
                     RGB(0, 0, 0));
    if (m_bkKind == 0) {
        dc.FillSolidRect(0, 0, m_cellWidth, m_imageHeight, m_fillColor);
    } else if (m_bkKind >= 1) {
        CWnd* parent = GetParent();
        CSkinRes* skin = GetLobbySkin();
        if (parent && skin) {
            CRect parentClient, mine;
            parent->GetClientRect(&parentClient);
            GetWindowRect(&mine);
            parent->ScreenToClient(&mine);
            CDC work;
            work.CreateCompatibleDC(&dc);
            CBitmap bitmap;
            // The frame is drawn at the parent's full client height so that its rows line up with
            // the parent's; its width is the button's own.
            bitmap.CreateCompatibleBitmap(&dc, std::max(client.Width(), 1),
                                          std::max(parentClient.Height(), 1));
            // Declared last, the guard is destroyed before the bitmap and the device context it
            // refers to.
            CSelectGuard selection(work, bitmap);
            skin->DrawFrame(&work, CRect(0, 0, client.Width(), parentClient.Height()), m_bkKind);
            // A button 24 pixels high whose top is at row 40 of the parent takes rows 40 to 63.
            dc.BitBlt(0, 0, client.Width(), client.Height(), &work, 0, mine.top, SRCCOPY);
        }
    }
    DrawCell(&dc, cell);
    PresentBuffer(&item);
}
