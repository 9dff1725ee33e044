/*
 * Draws a window's whole frame from the bitmaps of a skin and handles the frame's messages.
 * Install hooks the window; WindowProc then sends sizing, hit tests, painting and frame mouse
 * input to the methods here and the rest to Default. Layout measures window and skin afresh at
 * each call, so painting and hit testing share one geometry. The mouse handlers keep the hit codes
 * from which CellOf picks a button's picture. m_state is 0 for normal, 1 for maximized and 2 for
 * minimized, and decides whether the middle button maximizes or restores.
 */
#include "DSkinWin.h"

#include "DC.h"
#include "SkinRes.h"
#include "Wnd.h"

namespace {

// Relies on the sizing codes being consecutive from kHitLeft to kHitBottomRight.
bool IsSizingCode(int code) {
    return code >= skingeo::kHitLeft && code <= skingeo::kHitBottomRight;
}

CRect WholeOf(CMyBitmap* bitmap) {
    return bitmap ? CRect(0, 0, bitmap->GetBitmapWidth(), bitmap->GetBitmapHeight()) : CRect();
}

int WidthOf(CMyBitmap* bitmap) {
    return bitmap ? bitmap->GetBitmapWidth() : 0;
}

// count copies of piece side by side from x, plain.
void TileAcross(CDC& dc, CMyBitmap* piece, int x, int y, int span) {
    const int width = WidthOf(piece);
    if (width <= 0 || span < 0) return;
    // Always reaches past the end: a span of 100 with pieces 30 wide gives 4 copies, 120 pixels,
    // and so does a span of 90. Callers draw the right corner afterwards, over the surplus.
    const int count = span / width + 1;
    for (int i = 0; i < count; ++i)
        piece->DrawPlain(&dc, x + i * width, y, nullptr);
}

} // namespace

CDSkinWin::~CDSkinWin() = default;

void CDSkinWin::SetSkin(CSkinRes* skin) {
    if (!skin) return;
    m_skin = skin;
    m_skinSet = true;
}

// The skin has to be set before this call: the frame change below makes the system ask for the
// client area, which WM_NCCALCSIZE works out from the skin's borders.
int CDSkinWin::Install(CWnd* dialog) {
    if (!dialog) return 0;
    HookWindow(dialog);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE));
    m_sizable = (style & WS_THICKFRAME) != 0;
    m_minimizeBox = (style & WS_MINIMIZEBOX) != 0;
    m_maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
    // The client area follows the skin's borders from now on.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

skingeo::FrameLayout CDSkinWin::Layout() const {
    skingeo::FrameLayout frame;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    frame.width = window.right - window.left;
    frame.height = window.bottom - window.top;
    if (m_skin) {
        frame.left = m_skin->GetBorderLeft();
        frame.right = m_skin->GetBorderRight();
        frame.bottom = m_skin->GetBorderBottom();
        frame.title = m_skin->GetTitleHeight();
        if (CMyBitmap* close = m_skin->GetBtnClose()) {
            // This is the width of the whole strip, four cells side by side; PaintCaption takes a
            // quarter of it. The close picture sets the size for all three buttons.
            frame.buttonStripWidth = close->GetBitmapWidth();
            frame.buttonHeight = close->GetBitmapHeight();
        }
    }
    return frame;
}

CRect CDSkinWin::GetButtonRect(int button) const {
    if (!m_skin) return CRect();
    // The picture only decides whether the rectangle is empty; the place comes from Layout. 0 is
    // close, 1 is maximize or restore, anything else is minimize.
    CMyBitmap* bitmap = button == 0 ? m_skin->GetBtnClose()
                        : button == 1
                            ? (m_state == 1 && m_skin->GetBtnNormal() ? m_skin->GetBtnNormal()
                                                                      : m_skin->GetBtnMax())
                            : m_skin->GetBtnMin();
    if (!bitmap) return CRect();
    return skingeo::CaptionButtonRect(Layout(), static_cast<skingeo::CaptionButton>(button));
}

// point counts from the window's top left corner, not the screen's; WM_NCHITTEST converts it.
int CDSkinWin::HitTest(const CPoint& point) const {
    skingeo::FrameFlags flags;
    flags.sizable = m_sizable;
    flags.minimizeBox = m_minimizeBox;
    flags.maximizeBox = m_maximizeBox;
    flags.maximized = m_state == 1;
    flags.minButtonShown = m_skin && m_skin->GetBtnMin();
    flags.maxButtonShown = m_skin && m_skin->GetBtnMax();
    flags.smallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
    flags.smallIconHeight = ::GetSystemMetrics(SM_CYSMICON);
    return skingeo::FrameHitTest(Layout(), flags, point);
}

int CDSkinWin::CellOf(int code) const {
    // The press is tested first because OnNcButtonDown sets both members to the same code; the
    // other way round a pressed button would show its hover cell.
    if (code == m_pressedHit) return 1;
    if (code == m_hoverHit) return 2;
    return 0;
}

// ---- painting ---------------------------------------------------------------------

void CDSkinWin::PaintCaption(HDC target, const skingeo::FrameLayout& frame) {
    const int W = frame.width, T = frame.title;
    if (W <= 0 || T <= 0) return;
    CDC window(target);
    CDC memory;
    memory.CreateCompatibleDC(&window);
    CBitmap picture;
    // Made from the window's DC, because a bitmap compatible with a fresh memory DC would be
    // monochrome.
    picture.CreateCompatibleBitmap(&window, W, T);
    HGDIOBJ oldPicture = memory.SelectObject(&picture);
    const COLORREF key = m_skin->GetColorKey();

    CMyBitmap* left = m_skin->GetDlgBorderTL();
    CMyBitmap* middle = m_skin->GetDlgBorderTM();
    CMyBitmap* right = m_skin->GetDlgBorderTR();
    // A missing corner counts as width 0, so the tiles take its place. With W = 400 and corners of
    // 50 and 70, they start at x = 50 and span 280.
    const CRect leftAll = WholeOf(left), rightAll = WholeOf(right);
    if (left) left->Draw(&memory, 0, 0, &leftAll, key, TRUE);
    TileAcross(memory, middle, leftAll.Width(), 0, W - leftAll.Width() - rightAll.Width());
    if (right) right->Draw(&memory, W - rightAll.Width(), 0, &rightAll, key, TRUE);

    LOGFONTA face{};
    // A negative height asks for characters 14 pixels high, without the internal leading.
    face.lfHeight = -14;
    face.lfWeight = FW_BOLD;
    face.lfCharSet = GB2312_CHARSET;
    face.lfQuality = ANTIALIASED_QUALITY;
    lstrcpyA(face.lfFaceName, "宋体");
    HFONT font = ::CreateFontIndirectA(&face);
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, m_skin->GetTitleTextColor(m_active != 0));
    // The text may run up to the window's right edge; the buttons are drawn later and lie over it.
    RECT titleRect = {frame.left, 0, W, T};
    ::DrawTextA(memory, m_title, m_title.GetLength(), &titleRect,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(memory, oldFont);
    ::DeleteObject(font);

    const int b = frame.buttonStripWidth / 4, h = frame.buttonHeight;
    auto drawButton = [&](CMyBitmap* strip, int button, int code) {
        const CRect place =
            skingeo::CaptionButtonRect(frame, static_cast<skingeo::CaptionButton>(button));
        const int cell = CellOf(code);
        // With a strip 72 wide, b is 18 and the pressed cell 1 covers x from 18 to 36.
        const CRect source(cell * b, 0, cell * b + b, h);
        strip->Draw(&memory, place.left, place.top, &source, key, TRUE);
    };
    // Layout sets the strip's width only from a close picture; a strip narrower than 4 gives b = 0
    // and no button is drawn.
    if (b > 0) {
        drawButton(m_skin->GetBtnClose(), skingeo::kButtonClose, skingeo::kHitClose);
        if (m_minimizeBox && m_skin->GetBtnMin())
            drawButton(m_skin->GetBtnMin(), skingeo::kButtonMin, skingeo::kHitMinButton);
        if (m_maximizeBox && m_skin->GetBtnMax()) {
            CMyBitmap* strip = m_state == 1 && m_skin->GetBtnNormal() ? m_skin->GetBtnNormal()
                                                                      : m_skin->GetBtnMax();
            drawButton(strip, skingeo::kButtonMax, skingeo::kHitMaxButton);
        }
    }
    window.BitBlt(0, 0, W, T, &memory, 0, 0, SRCCOPY);
    // The bitmap is selected out before it is destroyed, since GDI does not delete a bitmap that a
    // DC still holds.
    memory.SelectObject(oldPicture);
}

void CDSkinWin::PaintFrame() {
    if (!m_skin || !::IsWindow(m_hWnd)) return;
    // The title is read from the window only while the copy is empty; later changes arrive through
    // WM_SETTEXT. Text beyond 511 bytes is cut off.
    if (m_title.IsEmpty()) {
        char text[512] = {};
        ::GetWindowTextA(m_hWnd, text, sizeof text);
        m_title = text;
    }
    const skingeo::FrameLayout frame = Layout();
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc) return;
    PaintCaption(hdc, frame);
    CDC window(hdc);
    const COLORREF key = m_skin->GetColorKey();
    const int W = frame.width, H = frame.height;

    // Side borders, from the caption down.
    CMyBitmap* left = m_skin->GetDlgBorderL();
    CMyBitmap* right = m_skin->GetDlgBorderR();
    const int pieceHeight = left ? left->GetBitmapHeight() : 0;
    const int span = H - frame.bottom - frame.title;
    if (pieceHeight > 0 && span >= 0) {
        // The left piece's height is the step for both sides. With H = 300, a title of 30, a
        // bottom of 10 and pieces of 100, span is 260 and 3 pieces start at 30, 130 and 230. They
        // run past the bottom border's top at 290, so that border has to be drawn after them.
        for (int i = 0; i < span / pieceHeight + 1; ++i) {
            const int y = frame.title + i * pieceHeight;
            left->DrawPlain(&window, 0, y, nullptr);
            if (right) right->DrawPlain(&window, W - frame.right, y, nullptr);
        }
    }

    // Bottom border.
    const int y = H - frame.bottom;
    CMyBitmap* bottomLeft = m_skin->GetDlgBorderBL();
    CMyBitmap* bottomRight = m_skin->GetDlgBorderBR();
    const CRect leftAll = WholeOf(bottomLeft), rightAll = WholeOf(bottomRight);
    if (bottomLeft) bottomLeft->Draw(&window, 0, y, &leftAll, key, TRUE);
    TileAcross(window, m_skin->GetDlgBorderBM(), leftAll.Width(), y,
               W - rightAll.Width() - leftAll.Width());
    if (bottomRight) bottomRight->Draw(&window, W - rightAll.Width(), y, &rightAll, key, TRUE);
    ::ReleaseDC(m_hWnd, hdc);
}

// ---- the frame's mouse and commands ----------------------------------------------------

void CDSkinWin::OnNcMouseMove(int code) {
    if (IsSizingCode(code) || (code == skingeo::kHitCaption && m_state != 1)) Default();
    m_hoverHit = code;
    m_pressedHit = 0;
    // Moves come in great numbers, so the frame is repainted only when the mouse reaches another
    // part.
    if (code != m_lastMoveHit) {
        m_lastMoveHit = code;
        PaintFrame();
    }
}

void CDSkinWin::OnNcButtonDown(int code) {
    m_hoverHit = m_pressedHit = code;
    PaintFrame();
    // Painting comes first because Default can enter the system's move or size loop and return
    // only when the button is released. Presses on the caption buttons stop here, as does dragging
    // a maximized window.
    if (IsSizingCode(code) || (code == skingeo::kHitCaption && m_state != 1)) Default();
}

void CDSkinWin::OnNcButtonUp(int code) {
    if (code == skingeo::kHitClose) {
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        // The window may be gone after WM_CLOSE, so no member is touched any more.
        return;
    }
    if (code == skingeo::kHitMinButton) {
        Minimize();
    } else if (code == skingeo::kHitMaxButton) {
        if (m_state == 1)
            Restore();
        else
            Maximize();
    } else {
        return;
    }
    m_hoverHit = m_pressedHit = 0;
    PaintFrame();
}

void CDSkinWin::OnNcDoubleClick(int code) {
    if (code != skingeo::kHitCaption || !m_sizable) return;
    if (m_state == 1)
        Restore();
    else
        Maximize();
    m_hoverHit = m_pressedHit = 0;
    PaintFrame();
}

// The command is posted, so it comes back through OnSysCommand after the current mouse message;
// setting m_state to 1 there again does no harm.
void CDSkinWin::Maximize() {
    m_state = 1;
    ::PostMessageA(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, -1);
    ::UpdateWindow(m_hWnd);
}

void CDSkinWin::Minimize() {
    // Saved before it is overwritten: a maximized window goes from 1 to 2 here, and SC_RESTORE in
    // OnSysCommand then brings it back to 1, not 0.
    m_stateBeforeMinimize = m_state;
    m_state = 2;
    ::PostMessageA(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, -1);
}

void CDSkinWin::Restore() {
    if (m_state != 1) return;
    ::PostMessageA(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, -1);
    // When the posted SC_RESTORE arrives, m_state is already 0, so OnSysCommand changes nothing
    // and leaves the restoring to Default.
    m_state = 0;
    ::UpdateWindow(m_hWnd);
}

LRESULT CDSkinWin::OnSysCommand(WPARAM command) {
    // The system uses the low four bits itself: a double click on a caption can send 0xF032, which
    // has to match SC_MAXIMIZE, 0xF030.
    switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
        m_state = 1;
        break;
    case SC_RESTORE:
        if (m_state == 1) {
            m_state = 0;
        } else if (m_state == 2) {
            m_state = m_stateBeforeMinimize;
            PaintFrame();
        }
        break;
    default:
        break;
    }
    // Runs after m_state is updated, so that frame messages sent during the change already see the
    // new state.
    Default();
    return 0;
}

// ---- messages -----------------------------------------------------------------

LRESULT CDSkinWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!::IsWindow(m_hWnd)) return 0;
    switch (message) {
    case WM_ACTIVATE:
        m_active = (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) ? 1 : 0;
        PaintFrame();
        Default(); // the dialog puts its focus back
        return 0;
    case WM_SETTEXT: {
        // Default stores the text and may draw the system's caption, so the skin is painted after
        // it.
        const LRESULT result = Default();
        m_title = reinterpret_cast<const char*>(lParam);
        PaintFrame();
        return result;
    }
    case WM_NCCALCSIZE:
        if (!wParam) {
            Default();
        } else if (m_skin) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            // On entry this is the new window rectangle, on return the client area. A window of 0,
            // 0, 400, 300 with side borders of 4, a title of 30 and a bottom of 5 gives 4, 30,
            // 396, 295.
            RECT& r = params->rgrc[0];
            r.left += m_skin->GetBorderLeft();
            r.right -= m_skin->GetBorderRight();
            r.top += m_skin->GetTitleHeight();
            r.bottom -= m_skin->GetBorderBottom();
            params->rgrc[1] = r;
        }
        return 0;
    case WM_NCHITTEST: {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // The casts keep the sign, as screen coordinates are negative left of or above the primary
        // monitor: 0xFFF6 is -10, and with window.left at -100 the point's x is 90.
        const CPoint point(static_cast<short>(LOWORD(lParam)) - window.left,
                           static_cast<short>(HIWORD(lParam)) - window.top);
        return HitTest(point);
    }
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        m_active = wParam ? 1 : 0;
        PaintFrame();
        // TRUE lets a deactivation go ahead, where FALSE would prevent it; on activation the
        // result is ignored. Default is not called, since it would draw the system's caption.
        return wParam ? FALSE : TRUE;
    case WM_NCMOUSEMOVE:
        OnNcMouseMove(static_cast<int>(wParam));
        return 0;
    case WM_NCLBUTTONDOWN:
        OnNcButtonDown(static_cast<int>(wParam));
        return 0;
    case WM_NCLBUTTONUP:
        OnNcButtonUp(static_cast<int>(wParam));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        OnNcDoubleClick(static_cast<int>(wParam));
        return 0;
    case 0x00AE: // the system's own caption drawing
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam);
    default:
        return Default();
    }
}
