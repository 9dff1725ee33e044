/*
 * Keeps up to four borrowed images and paints the one in m_pShown, with the caption over it, while
 * the background is erased. Setting images stores them, rebuilds the disabled copy, and then
 * resizes and reshapes the window if there is one, so the button should be attached first. Mouse
 * and enable handlers only choose an image through SetShownImage, which asks for the repaint. The
 * tooltip window is made on first need, either by its text or by the first message that passes
 * through.
 */
#include "XImgButton.h"

#include "CxImage.h"
#include "ImageRegion.h"
#include "StringSplitter.h"

#include <commctrl.h>

namespace {

const RGBQUAD kMagenta{255, 0, 255, 0};
const UINT_PTR kToolId = 1;

// Null is accepted, so a caller may leave out an image. The setting is made on the caller's own
// image object, not on a copy.
void MarkTransparent(CxImage* image) {
    if (!image) return;
    // In CxImage an index of 0 or above switches transparency on; a true-colour image is then
    // compared with the colour set next.
    image->SetTransIndex(0);
    image->SetTransColor(kMagenta);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CXImgButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()
// clang-format on

CXImgButton::CXImgButton() = default;

CXImgButton::~CXImgButton() {
    ReleaseDisabledCopy();
}

// Deletes the disabled image only when the button made it; a caller's image is just forgotten.
// Safe to repeat, as both fields are reset.
void CXImgButton::ReleaseDisabledCopy() {
    if (m_ownsDisabled) {
        // The grey copy may be on show, and m_pShown must not outlive it: painting and
        // SetShownImage both read that pointer.
        if (m_pShown == m_pDisabled) m_pShown = nullptr;
        delete m_pDisabled;
    }
    m_pDisabled = nullptr;
    m_ownsDisabled = 0;
}

// Owner-draw stops the system from painting its own button face; the request to draw comes to
// DrawItem instead, which leaves the erased background as it is.
void CXImgButton::PreSubclassWindow() {
    ::SendMessageA(m_hWnd, BM_SETSTYLE, BS_OWNERDRAW | BS_BITMAP, TRUE);
    CButton::PreSubclassWindow();
}

void CXImgButton::DrawItem(LPDRAWITEMSTRUCT) {
    // The face is painted while the background is erased.
}

void CXImgButton::StoreImages(CxImage* normal, CxImage* hover, CxImage* pressed,
                              CxImage* disabled) {
    m_pNormal = normal;
    m_pHover = hover;
    m_pPressed = pressed;
    MarkTransparent(normal);
    MarkTransparent(hover);
    MarkTransparent(pressed);
    // A second set of images replaces the grey copy of the first.
    ReleaseDisabledCopy();
    if (disabled) {
        m_pDisabled = disabled;
    } else if (normal) {
        CxImage* grey = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        grey->Copy(*normal, true, true, true);
        // The order matters: the alpha channel is built from the magenta pixels while they are
        // still magenta. After GrayScale no pixel would match the key colour.
        grey->SetTransIndex(0);
        grey->SetTransColor(kMagenta);
        grey->AlphaFromTransparency();
        grey->GrayScale();
        m_pDisabled = grey;
        m_ownsDisabled = 1;
    }
    // The normal image is shown whatever m_enabled says, so call EnableButton after setting
    // images, not before.
    m_pShown = normal;
    if (m_hWnd && normal) {
        CRect rect;
        // GetWindowRect gives screen coordinates but MoveWindow wants the parent's. With the
        // parent's client area at (300, 200), a button at (320, 230) on screen becomes (20, 30)
        // and stays in place while its size changes.
        GetWindowRect(&rect);
        CWnd* parent = GetParent();
        if (parent) parent->ScreenToClient(&rect);
        MoveWindow(rect.left, rect.top, static_cast<int>(normal->GetWidth()),
                   static_cast<int>(normal->GetHeight()), TRUE);
    }
}

void CXImgButton::ApplyRegion(HRGN region) {
    // With no region or no window the shape is left as it is.
    if (!region || !m_hWnd) return;
    // SetWindowRgn hands the region to the system, so the window gets a copy and the caller's
    // handle stays its own. CombineRgn needs an existing region to write into, hence the empty
    // one.
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, region, nullptr, RGN_COPY);
    SetWindowRgn(copy, TRUE);
}

void CXImgButton::SetImages(CxImage* normal, CxImage* hover, CxImage* pressed, CxImage* disabled) {
    StoreImages(normal, hover, pressed, disabled);
    // The same magenta as kMagenta, so the window's outline agrees with the pixels left undrawn.
    HRGN region = CreateRegionFromImage(normal, RGB(255, 0, 255), 255, 0);
    ApplyRegion(region);
    // The window took a copy; the region made here is ours to delete.
    if (region) ::DeleteObject(region);
    if (m_hWnd) Invalidate(TRUE);
}

void CXImgButton::SetImagesWithRegion(CxImage* normal, CxImage* hover, CxImage* pressed,
                                      HRGN region, CxImage* disabled) {
    StoreImages(normal, hover, pressed, disabled);
    ApplyRegion(region);
    if (m_hWnd) Invalidate(TRUE);
}

void CXImgButton::SetShownImage(CxImage* image) {
    // OnMouseMove comes here for each movement; without this test every one would cause a repaint.
    if (image == m_pShown) return;
    m_pShown = image;
    if (!m_hWnd) return;
    // TRUE is needed because the face is painted in OnEraseBkgnd; without an erase the new image
    // would not appear.
    Invalidate(TRUE);
    CWnd* parent = GetParent();
    if (parent) parent->Invalidate(TRUE);
}

void CXImgButton::EnableButton(BOOL enable) {
    EnableWindow(enable);
    SetShownImage(enable ? m_pNormal : m_pDisabled);
    m_enabled = enable ? 1 : 0;
    // SetShownImage repaints nothing when the image is unchanged, and the caption's colours depend
    // on m_enabled, set just above.
    if (m_hWnd) Invalidate(TRUE);
}

void CXImgButton::SetCaption(const CString& text, int x, int y, int lineHeight) {
    m_lines.RemoveAll();
    StringSplitter splitter;
    splitter.SetText(text);
    splitter.SetSeparator("\n");
    // The lines are kept for drawing one by one, while m_caption keeps the whole text to measure
    // the block and to tell whether there is a caption at all.
    splitter.Split(m_lines);
    m_caption = text;
    m_captionX = x;
    m_captionY = y;
    m_lineHeight = lineHeight;
    if (m_hWnd) Invalidate(TRUE);
}

void CXImgButton::EnsureToolTip() {
    if (m_toolTip.GetSafeHwnd()) return;
    m_toolTip.Create(this, 0);
    m_toolTip.Activate(TRUE);
}

void CXImgButton::SetToolTipText(CString text, BOOL activate) {
    EnsureToolTip();
    if (m_toolTip.GetToolCount() == 0) {
        // The tool is added once, with the client area of that moment; later calls change only its
        // text. Set the images, which resize the button, before the first call.
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, text, &client, kToolId);
    }
    m_toolTip.UpdateTipText(text, this, kToolId);
    m_toolTip.Activate(activate);
}

int CXImgButton::GetToolCount() const {
    return m_toolTip.GetSafeHwnd() ? m_toolTip.GetToolCount() : 0;
}

BOOL CXImgButton::PreTranslateMessage(MSG* msg) {
    EnsureToolTip();
    // The tooltip sees the button's mouse messages only by this relay, which is how it knows when
    // to appear.
    m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CXImgButton::DrawCaption(CDC* dc) {
    CFont font;
    font.CreateFont(12, 0, 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, "宋体");
    // Selected before measuring, so the sizes are those of the font that draws.
    HGDIOBJ old = dc->SelectObject(&font);
    CRect whole(0, 0, 0, 0);
    dc->DrawText(m_caption, &whole, DT_CALCRECT);
    const int w = whole.Width(), h = whole.Height();
    // The centred place is stored, so it is worked out once per SetCaption: an 80-pixel image and
    // a 30-pixel text give x = 25, kept for later paints even with another image.
    if (m_captionX < 1) m_captionX = (static_cast<int>(m_pShown->GetWidth()) - w) / 2;
    if (m_captionY < 1) m_captionY = (static_cast<int>(m_pShown->GetHeight()) - h) / 2;
    CRect caption(m_captionX, m_captionY, m_captionX + w, m_captionY + h);
    // The pressed caption moves one pixel right and down; only the local rectangle shifts, so the
    // stored place does not drift.
    if (m_pShown == m_pPressed) caption.OffsetRect(1, 1);
    dc->SetBkMode(TRANSPARENT);
    int top = caption.top;
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        const CString line = m_lines.GetAt(i);
        CRect measured(0, 0, 0, 0);
        dc->DrawText(line, &measured, DT_CALCRECT);
        const int lw = measured.Width(), lh = measured.Height();
        // The kit renders a line with the bottom of its box at the given y
        // (top + lh); the text therefore fills (left, top) to (left + lw, top + lh).
        CRect box(caption.left, top, caption.left + lw, top + lh);
        if (m_enabled) {
            dc->SetTextColor(m_textColour);
            dc->DrawText(line, &box, DT_LEFT | DT_NOPREFIX);
        } else {
            // The white copy goes first, one pixel lower right, so the grey text lies over it and
            // looks engraved.
            CRect shadow = box;
            shadow.OffsetRect(1, 1);
            dc->SetTextColor(RGB(255, 255, 255));
            dc->DrawText(line, &shadow, DT_LEFT | DT_NOPREFIX);
            dc->SetTextColor(0x99A8B0);
            dc->DrawText(line, &box, DT_LEFT | DT_NOPREFIX);
        }
        // With a line height of 16 and a first top of 10, lines start at 10, 26 and 42.
        top += m_lineHeight >= 1 ? m_lineHeight : lh;
    }
    // The font is a local object and must be out of the device context before it is destroyed.
    dc->SelectObject(old);
}

BOOL CXImgButton::OnEraseBkgnd(CDC* dc) {
    if (!m_pShown) return FALSE;
    m_pShown->Draw(*dc, 0, 0, -1, -1, nullptr, false);
    if (!m_caption.IsEmpty()) DrawCaption(dc);
    return TRUE;
}

void CXImgButton::OnMouseMove(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        SetShownImage(m_pHover);
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        m_handCursor = 1;
        // Leave tracking ends once WM_MOUSELEAVE is sent, so it is requested again on each move
        // inside.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    CButton::OnMouseMove(flags, point);
}

void CXImgButton::OnMouseLeave() {
    // A disabled button keeps its grey image when the pointer goes.
    if (m_enabled) SetShownImage(m_pNormal);
}

BOOL CXImgButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // TRUE ends the handling here; the base class would put the class cursor back over the hand.
    if (m_handCursor) return TRUE;
    return CButton::OnSetCursor(wnd, hitTest, message);
}

void CXImgButton::OnLButtonDown(UINT flags, CPoint point) {
    if (m_enabled) SetShownImage(m_pPressed);
    CButton::OnLButtonDown(flags, point);
}

void CXImgButton::OnLButtonUp(UINT flags, CPoint point) {
    if (m_enabled) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            SetShownImage(m_pHover);
        } else {
            // Clears the pushed state before the base class sees the release, so letting go
            // outside does not count as a click.
            SendMessage(BM_SETSTATE, FALSE, 0);
            SetShownImage(m_pNormal);
        }
    }
    CButton::OnLButtonUp(flags, point);
}
