/*
 * Keeps the button's look in one pointer, m_current: the setters and mouse handlers choose a
 * bitmap, SetCurrentBitmap asks for a repaint when it changes, and OnEraseBkgnd paints it with the
 * caption on top. SetBitmaps has to come first, since nothing is painted without a current bitmap.
 * A button whose group is not -1 shows no hover image and uses the pressed one to mean checked.
 * The group map and caption effects are shared by the process; the effects are read at paint time,
 * so changing them does not itself repaint a button.
 */
#include "BmpButton.h"

#include "BitmapHelpers.h"
#include "RenderMgr.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Pixels of this colour are cut out of the button's window shape and left out when the bitmap is
// drawn; the grey copy keeps them for the same reason.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kDisabledCaption = RGB(176, 168, 153);
// BS_OWNERDRAW | BS_BITMAP | WS_TABSTOP
constexpr UINT kButtonStyle = 0x1008B;

// State shared by every bitmap button of the process.
struct Shared {
    std::atomic<COLORREF> captionColour{RGB(0, 0, 0)};
    std::atomic<COLORREF> effectColour{RGB(255, 255, 255)};
    std::atomic<bool> shadow{false};
    std::atomic<bool> outline{false};
    std::mutex lock; // guards the two below
    CFont font;      // a copy of the font given to SetButtonFont
    // Maps a group number to the member that joined last. The pointers are not owned. The number
    // alone is the key, so buttons of different dialogs using the same number share a group.
    std::map<int, CBmpButton*> groups;
};

Shared& Buttons() {
    static Shared shared;
    return shared;
}

HCURSOR HandCursor() {
    return ::LoadCursor(nullptr, IDC_HAND);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CBmpButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()
// clang-format on

CBmpButton::CBmpButton() = default;

CBmpButton::~CBmpButton() {
    {
        // Leave the group, so that no click on another member reaches this
        // object once it has gone.
        std::lock_guard<std::mutex> guard(Buttons().lock);
        auto& groups = Buttons().groups;
        // The whole map is searched, not just m_group, because SetGroup may have changed the
        // number after the button joined.
        for (auto it = groups.begin(); it != groups.end();) {
            it = it->second == this ? groups.erase(it) : std::next(it);
        }
    }
    if (m_ownsDisabled) delete m_disabled;
}

void CBmpButton::PreSubclassWindow() {
    SetButtonStyle(kButtonStyle, TRUE);
    CButton::PreSubclassWindow();
}

void CBmpButton::DrawItem(LPDRAWITEMSTRUCT) {
    // Everything is painted while the background is erased.
}

// Stores the caller's pointers without taking them over. Without a window it stops there; with
// one, the button also takes the size and outline of the normal bitmap.
void CBmpButton::SetBitmaps(CBitmap* normal, CBitmap* hover, CBitmap* pressed, CBitmap* disabled) {
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    // A grey copy from an earlier call is freed before its pointer is overwritten; a disabled
    // bitmap given by the caller is left alone.
    if (m_ownsDisabled) delete m_disabled;
    m_ownsDisabled = FALSE;
    m_disabled = disabled;
    if (!disabled && normal) {
        m_disabled = new CBitmap;
        MakeGrayBitmap(normal, m_disabled);
        m_ownsDisabled = TRUE;
    }
    m_current = m_normal;
    if (!m_hWnd || !normal) return;

    CRect self, parent;
    GetWindowRect(&self);
    if (HWND owner = ::GetParent(m_hWnd)) ::GetWindowRect(owner, &parent);
    const CSize size = normal->GetSize();
    MoveWindow(self.left - parent.left, self.top - parent.top, size.cx, size.cy, TRUE);
    // The window owns the region once it is set, so it is not deleted here. If the bitmap cannot
    // be read, the shape stays as it was.
    if (HRGN shape = BitmapToRegion(*normal, kKey, 0)) SetWindowRgn(shape, TRUE);
    Invalidate(TRUE);
}

void CBmpButton::SetCaption(const CString& text, int x, int y) {
    m_caption = text;
    m_captionX = x;
    m_captionY = y;
    if (m_hWnd) Invalidate(TRUE);
}

void CBmpButton::EnableButton(BOOL enable) {
    EnableWindow(enable);
    SetCurrentBitmap(enable ? m_normal : m_disabled);
    m_enabled = enable;
}

void CBmpButton::SetGroup(int group) {
    m_group = group;
}

// Joining comes first, so the previous member is unchecked before this one changes. A disabled
// button keeps its state, since Check and Uncheck return at once.
void CBmpButton::SetChecked(BOOL check) {
    if (m_group != -1) JoinGroup();
    if (check) {
        Check();
    } else {
        Uncheck();
    }
}

void CBmpButton::Check() {
    if (!m_enabled) return;
    m_checked = TRUE;
    SetCurrentBitmap(m_pressed);
}

void CBmpButton::Uncheck() {
    if (!m_enabled) return;
    m_checked = FALSE;
    SetCurrentBitmap(m_normal);
}

void CBmpButton::JoinGroup() {
    CBmpButton* previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(Buttons().lock);
        // The reference is to the map's own entry, created as null for a new group, so assigning
        // through it records this button.
        CBmpButton*& member = Buttons().groups[m_group];
        if (member != this) previous = member;
        member = this;
    }
    // Done after the lock is released: Uncheck can call into the window system, which should not
    // happen while other threads wait for the map.
    if (previous) previous->Uncheck();
}

void CBmpButton::SetCurrentBitmap(CBitmap* bitmap) {
    if (bitmap == m_current) return;
    m_current = bitmap;
    if (m_hWnd) Invalidate(TRUE);
}

// The tooltip needs the button's window, which may not exist when the object is made, so it is
// created on first use.
void CBmpButton::EnsureToolTip() {
    if (m_toolTip.m_hWnd || !m_hWnd) return;
    if (m_toolTip.Create(this, 0)) m_toolTip.Activate(TRUE);
}

void CBmpButton::SetToolTipText(const CString& text, BOOL activate) {
    EnsureToolTip();
    if (!m_toolTip.m_hWnd) return;
    // The tool is added once, covering the client area as it is then; later calls just replace its
    // text.
    if (m_toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, text, &client, 1);
    }
    m_toolTip.UpdateTipText(text, this, 1);
    m_toolTip.Activate(activate);
}

BOOL CBmpButton::PreTranslateMessage(MSG* msg) {
    EnsureToolTip();
    if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CBmpButton::SetButtonFont(CFont* font, COLORREF colour) {
    Shared& shared = Buttons();
    if (font && font->m_hObject) {
        LOGFONTA lf{};
        font->GetLogFont(&lf);
        std::lock_guard<std::mutex> guard(shared.lock);
        shared.font.CreateFontIndirect(&lf);
    }
    shared.captionColour = colour;
}

void CBmpButton::SetEffectColor(COLORREF colour) {
    Buttons().effectColour = colour;
}
void CBmpButton::SetShadow(BOOL on) {
    Buttons().shadow = on != FALSE;
}
void CBmpButton::SetOutline(BOOL on) {
    Buttons().outline = on != FALSE;
}

// ---- painting ---------------------------------------------------------------

BOOL CBmpButton::OnEraseBkgnd(CDC* dc) {
    // FALSE tells Windows that the background was not erased.
    if (!m_current) return FALSE;
    RenderMgr::DrawCBitmapToDCWithColorMask(dc, m_current, kKey, 0, 0, 0, 0, 0, 0, 0, 0);
    if (!m_caption.IsEmpty()) DrawCaption(dc, m_current->GetSize());
    return TRUE;
}

void CBmpButton::DrawCaption(CDC* dc, const CSize& image) {
    CFont font;
    font.CreateFont(12, 0, 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, "宋体");
    CSaveDCGuard saved(*dc);
    CSelectGuard select(*dc, font);

    CRect measured(0, 0, 0, 0);
    dc->DrawText(m_caption, &measured, DT_CALCRECT);
    // A negative position is replaced by the computed one and kept until SetCaption is called
    // again. A 24-pixel caption on a 71-pixel image starts at (71 - 24) / 2 = 23.
    if (m_captionX < 0) m_captionX = (image.cx - measured.Width()) / 2;
    if (m_captionY < 0) m_captionY = (image.cy - measured.Height()) / 2;
    CRect box(m_captionX, m_captionY, m_captionX + measured.Width(),
              m_captionY + measured.Height());
    // The pressed state is recognised by pointer, so the pressed bitmap must be a separate object
    // from the normal one even when both show the same picture.
    if (m_current == m_pressed) box.OffsetRect(1, 1);
    dc->SetBkMode(TRANSPARENT);

    const Shared& shared = Buttons();
    auto draw = [&](int dx, int dy, COLORREF colour) {
        CRect at = box;
        at.OffsetRect(dx, dy);
        dc->SetTextColor(colour);
        dc->DrawText(m_caption, &at, DT_CENTER);
    };
    // The outline wins over the shadow. Either is drawn before the caption, whose own pixels then
    // cover the middle.
    if (shared.outline) {
        draw(1, 0, shared.effectColour);
        draw(-1, 0, shared.effectColour);
        draw(0, 1, shared.effectColour);
        draw(0, -1, shared.effectColour);
    } else if (shared.shadow) {
        draw(1, 1, shared.effectColour);
    }
    if (m_current == m_disabled) {
        // White text with a grey copy one pixel up and to the left gives the engraved look of a
        // disabled caption.
        draw(0, 0, RGB(255, 255, 255));
        draw(-1, -1, kDisabledCaption);
    } else {
        draw(0, 0, shared.captionColour);
    }
}

// ---- mouse ------------------------------------------------------------------

void CBmpButton::OnMouseMove(UINT flags, CPoint point) {
    if (m_group == -1 && m_current != m_pressed) SetCurrentBitmap(m_hover);
    HCURSOR hand = HandCursor();
    if (::GetCursor() != hand) ::SetCursor(hand);
    m_handShown = TRUE;
    // Windows reports one leave per request, so the request is renewed on each move.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    CButton::OnMouseMove(flags, point);
}

void CBmpButton::OnMouseLeave() {
    if (m_group == -1 && !m_checked) SetCurrentBitmap(m_normal);
    if (::GetCursor() == HandCursor()) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    m_handShown = FALSE;
    CButton::OnMouseLeave();
}

BOOL CBmpButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Returning TRUE stops the default handling, which would put the class cursor back over the
    // hand.
    if (m_handShown) return TRUE;
    return CButton::OnSetCursor(wnd, hitTest, message);
}

void CBmpButton::OnLButtonDown(UINT flags, CPoint point) {
    if (m_enabled && m_group == -1) SetCurrentBitmap(m_pressed);
    CButton::OnLButtonDown(flags, point);
}

void CBmpButton::OnLButtonUp(UINT flags, CPoint point) {
    if (m_enabled) {
        CRect client;
        GetClientRect(&client);
        const bool inside = client.PtInRect(point) != FALSE;
        if (m_group == -1) {
            if (inside) {
                SetCurrentBitmap(m_hover);
            } else {
                // Released outside: the pushed state is cleared before the base class sees the
                // message.
                SetState(FALSE);
                SetCurrentBitmap(m_normal);
            }
        } else if (inside) {
            // Joining unchecks the previous member. If this button already was the member, it
            // stays checked here and the click then unchecks it.
            JoinGroup();
            if (m_checked) {
                Uncheck();
            } else {
                Check();
            }
        }
    }
    // Passed on last, because the button control notifies its parent of a click while handling
    // this message; the parent then finds the new check state.
    CButton::OnLButtonUp(flags, point);
}
