/*
 * Runs a rich edit control whose scrolling is shown by two separate bar windows placed outside its
 * right and bottom edges. Init creates the bars, turns on the control's notifications and asks for
 * a size request; the answer arrives in OnRequestResize, which works out the scroll range both
 * bars read back. Later scroll, change and wheel events just refresh the thumbs from the control's
 * current state. The OLE callback is a member of the control, registered once the window exists
 * and withdrawn in the destructor.
 */
#include "SkinRichEditCtrl.h"

#include "FlatScrollBars.h"

#include "SkinPieces.h"
#include "WebAddress.h"

#include <shellapi.h>

#include <cwchar>

namespace {

// Used for the compound file and for each storage made inside it. OLE requires exclusive sharing
// for a storage opened within another, so that flag cannot be dropped.
const DWORD kStorageMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// ENM_CHANGE, ENM_SCROLL, ENM_DRAGDROPDONE, ENM_REQUESTRESIZE, ENM_SELCHANGE,
// ENM_LINK and 0x400.
const DWORD kEventMask = 0x040C0415;

} // namespace

// ---- the OLE callback ---------------------------------------------------------

CSkinRichEditCtrl::IExRichEditOleCallback::IExRichEditOleCallback() {
    // One temporary compound file, gone when released. Without it the
    // control simply takes no OLE objects: the table must still open.
    IStorage* storage = nullptr;
    if (SUCCEEDED(::StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &storage)))
        m_pStorage = storage;
}

CSkinRichEditCtrl::IExRichEditOleCallback::~IExRichEditOleCallback() {
    if (m_pStorage) m_pStorage->Release();
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IRichEditOleCallback)) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CSkinRichEditCtrl::IExRichEditOleCallback::AddRef() {
    return static_cast<ULONG>(++m_iRef);
}

// Reaching zero deletes nothing, because the object is a member of the control and lives exactly
// as long as it does. The count is kept just to give COM callers a return value.
ULONG CSkinRichEditCtrl::IExRichEditOleCallback::Release() {
    return static_cast<ULONG>(--m_iRef);
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
    // Called by the control: a failure goes back as its code, never as an
    // exception through the control's frames.
    if (!storage) return E_INVALIDARG;
    *storage = nullptr;
    if (!m_pStorage) return STG_E_INSUFFICIENTMEMORY;
    // Counted before the attempt, so a failed creation uses up its number too. Names must stay
    // distinct because STGM_CREATE replaces an existing element of the same name, which would
    // destroy the storage of an earlier object.
    ++m_iNumStorages;
    wchar_t name[64];
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"REOLEStorage%d", m_iNumStorages);
    return m_pStorage->CreateStorage(name, kStorageMode, 0, 0, storage);
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME*,
                                                                     LPOLEINPLACEUIWINDOW*,
                                                                     LPOLEINPLACEFRAMEINFO) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::ShowContainerUI(BOOL) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::DeleteObject(LPOLEOBJECT) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD,
                                                                   BOOL, HGLOBAL) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::ContextSensitiveHelp(BOOL) {
    return S_OK;
}

// E_NOTIMPL leaves the control to build its own clipboard data; S_OK here would promise a data
// object that was never supplied.
HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD,
                                                                    LPDATAOBJECT*) {
    return E_NOTIMPL;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, LPDWORD) {
    return S_OK;
}

HRESULT CSkinRichEditCtrl::IExRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*,
                                                                  HMENU*) {
    return S_OK;
}

// ---- the control --------------------------------------------------------------

// clang-format off
BEGIN_MESSAGE_MAP(CSkinRichEditCtrl, CRichEditCtrl)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_MOUSEWHEEL, &CSkinRichEditCtrl::OnMouseWheel)
    ON_CONTROL_REFLECT(EN_VSCROLL, &CSkinRichEditCtrl::OnVScrollNotify)
    ON_CONTROL_REFLECT(EN_HSCROLL, &CSkinRichEditCtrl::OnHScrollNotify)
    ON_CONTROL_REFLECT(EN_CHANGE, &CSkinRichEditCtrl::OnChangeNotify)
    ON_CONTROL_REFLECT(EN_UPDATE, &CSkinRichEditCtrl::OnUpdateNotify)
    ON_NOTIFY_REFLECT(EN_REQUESTRESIZE, &CSkinRichEditCtrl::OnRequestResize)
    ON_NOTIFY_REFLECT(EN_LINK, &CSkinRichEditCtrl::OnLink)
    ON_NOTIFY_REFLECT(EN_SELCHANGE, &CSkinRichEditCtrl::OnNothing)
    ON_NOTIFY_REFLECT(EN_DRAGDROPDONE, &CSkinRichEditCtrl::OnNothing)
END_MESSAGE_MAP()
// clang-format on

CSkinRichEditCtrl::CSkinRichEditCtrl() = default;

CSkinRichEditCtrl::~CSkinRichEditCtrl() {
    // The control must not call a callback that is going away.
    if (m_bCallbackSet && m_hWnd && ::IsWindow(m_hWnd)) SetOLECallback(nullptr);
}

// Reached both from PreSubclassWindow and from OnCreate, so it works for a subclassed window and
// for a created one. The flag is set just on success: if the first call fails, the second tries
// again, and once one succeeds further calls do nothing.
void CSkinRichEditCtrl::InstallCallback() {
    if (m_bCallbackSet) return;
    m_bCallbackSet = SetOLECallback(&m_callback) ? 1 : 0;
}

void CSkinRichEditCtrl::PreSubclassWindow() {
    CRichEditCtrl::PreSubclassWindow();
    InstallCallback();
}

int CSkinRichEditCtrl::OnCreate(LPCREATESTRUCT cs) {
    const int result = CRichEditCtrl::OnCreate(cs);
    InstallCallback();
    return result;
}

// Needs an existing window with a parent, since it reads the window's style and creates the bars
// as siblings. A bar is made just for a direction whose scroll style is set. Calling it again
// replaces the images but keeps the bar windows.
int CSkinRichEditCtrl::Init(CxImage* vTop, CxImage* vUp, CxImage* vTrack, CxImage* vDown,
                            CxImage* vBottom, CxImage* vThumb, CxImage* hLeft, CxImage* hTrack,
                            CxImage* hRight, CxImage* hThumb) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
    const CRect none(0, 0, 0, 0);
    if (GetStyle() & WS_VSCROLL) {
        m_vBar.SetImages(vTop, vUp, vTrack, vDown, vBottom, vThumb);
        if (!m_vBar.GetSafeHwnd()) m_vBar.Create("", style, none, GetParent(), 0xFFFF);
        m_vBar.SetControl(this);
    }
    if (GetStyle() & WS_HSCROLL) {
        m_hBar.SetImages(hLeft, hTrack, hRight, hThumb);
        if (!m_hBar.GetSafeHwnd()) m_hBar.Create("", style, none, GetParent(), 0xFFFF);
        m_hBar.SetControl(this);
    }
    DisableFlatScrollBars(m_hWnd, true);
    // Must come before RequestResize below: the control sends EN_REQUESTRESIZE and the other
    // notifications just for events in this mask, and without that one the last-page line and
    // requested width would stay 0.
    SetEventMask(kEventMask);
    PositionScrollBars();
    RequestResize();
    return 1;
}

// Places the bars in the parent's coordinates, outside the control's own rectangle, so the parent
// needs free room to the right and below.
void CSkinRichEditCtrl::PositionScrollBars() {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    if (m_vBar.GetSafeHwnd()) {
        // With a horizontal bar present the vertical one reaches down beside it, filling the
        // corner. Both bars must therefore exist before this runs.
        const int extra = m_hBar.GetSafeHwnd() ? m_hBar.ThumbHeight() : 0;
        m_vBar.MoveWindow(r.right, r.top, m_vBar.ThumbWidth(), r.Height() + extra);
        m_vBar.UpdateThumbPosition();
    }
    if (m_hBar.GetSafeHwnd()) {
        m_hBar.MoveWindow(r.left, r.bottom, r.Width() + 1, m_hBar.ThumbHeight());
        m_hBar.UpdateThumbPosition();
    }
}

void CSkinRichEditCtrl::UpdateScrollBars() {
    if (m_vBar.GetSafeHwnd()) m_vBar.UpdateThumbPosition();
    if (m_hBar.GetSafeHwnd()) m_hBar.UpdateThumbPosition();
}

void CSkinRichEditCtrl::OnVScrollNotify() {
    if (m_vBar.GetSafeHwnd()) m_vBar.UpdateThumbPosition();
}

void CSkinRichEditCtrl::OnHScrollNotify() {
    if (m_hBar.GetSafeHwnd()) m_hBar.UpdateThumbPosition();
}

void CSkinRichEditCtrl::OnChangeNotify() {
    UpdateScrollBars();
    // No erase is requested, in keeping with OnEraseBkgnd, which leaves the background alone.
    Invalidate(FALSE);
}

void CSkinRichEditCtrl::OnUpdateNotify() {}

void CSkinRichEditCtrl::OnNothing(NMHDR*, LRESULT* result) {
    *result = 0;
}

// Finds the first line to show when the text is scrolled to its end. Take a formatting rectangle
// with top 0 and height 100, and text 250 high: the last page starts 150 down the text. If the
// view is already scrolled so that character 0 lies at y = -40, that spot is at y = 110 in the
// window, and the line found there is the answer.
void CSkinRichEditCtrl::OnRequestResize(NMHDR* header, LRESULT* result) {
    auto* request = reinterpret_cast<REQRESIZE*>(header);
    CRect format;
    GetRect(&format);
    const CRect wanted(request->rc);
    m_nRequestedWidth = wanted.Width();
    // PtInRect leaves out the bottom edge, so text exactly as high as the rectangle is moved up a
    // pixel to count as fitting.
    int bottom = format.top + wanted.Height();
    if (bottom == format.bottom)
        --bottom;
    else if (bottom == format.top)
        ++bottom;
    if (format.PtInRect(CPoint(format.left, bottom))) {
        m_nLastPageLine = 0; // all text fits
    } else {
        int y0 = format.top + wanted.Height() - format.Height();
        // CharFromPos works in window coordinates, which move with scrolling, so the offset
        // measured from the start of the text is corrected by how far character 0 has gone above
        // the top.
        const CPoint first = PosFromChar(0);
        if (first.y < 0) y0 += first.y;
        const int ch = CharFromPos(CPoint(format.left, y0));
        m_nLastPageLine = static_cast<int>(LineFromChar(ch));
        // A line starting above y0 would be cut off at the top of the last page, so the next one
        // is taken and the end of the text stays in view.
        if (PosFromChar(ch).y < y0) ++m_nLastPageLine;
    }
    UpdateScrollBars();
    *result = 0;
}

LRESULT CSkinRichEditCtrl::OnMouseWheel(WPARAM wParam, LPARAM) {
    // The wheel delta is signed; without the cast to short a downward turn would read as a large
    // positive number. A delta of 120 scrolls up one line and -120 down one, whatever the size of
    // the turn. The base class is not called, so the control does not scroll a second time.
    const short delta = static_cast<short>(HIWORD(wParam));
    LineScroll(delta <= 0 ? 1 : -1);
    UpdateScrollBars();
    return 0;
}

// Reports the background as erased without touching it, which avoids a flash before each repaint.
BOOL CSkinRichEditCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Acts on the button press alone, since EN_LINK also reports mouse moves and releases over the
// link. The text must pass IsWebAddress first, because the shell's "open" verb would start
// programs and documents just as readily as web pages.
void CSkinRichEditCtrl::OnLink(NMHDR* header, LRESULT* result) {
    auto* link = reinterpret_cast<ENLINK*>(header);
    *result = 0;
    if (link->msg != WM_LBUTTONDOWN) return;
    const CString text = GetTextRange(link->chrg.cpMin, link->chrg.cpMax);
    if (IsWebAddress(text.GetString())) OpenWebAddress(text.GetString());
}

void CSkinRichEditCtrl::OpenWebAddress(const char* address) {
    ::ShellExecuteA(m_hWnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- the horizontal bar's control ---------------------------------------------

int CSkinHScrollbar::ScrollLimit() {
    // The range is the text's width, as last reported to OnRequestResize, less the visible width:
    // 500 over 300 gives 200. Narrower text gives 0, meaning nothing to scroll.
    if (!m_pCtrl) return 0;
    CRect format;
    m_pCtrl->GetRect(&format);
    const int limit = m_pCtrl->GetRequestedWidth() - format.Width();
    return limit > 0 ? limit : 0;
}

int CSkinHScrollbar::ScrollPosition() {
    if (!m_pCtrl) return 0;
    CRect format;
    m_pCtrl->GetRect(&format);
    // Character 0 moves left as the view scrolls, so its distance from the rectangle's left edge
    // is the position: an edge at 2 and a character at -48 give 50.
    return format.left - m_pCtrl->PosFromChar(0).x;
}

void CSkinHScrollbar::SendScroll(UINT code) {
    // Sends what the control's own bar would send; an lParam of 0 means that no separate scroll
    // bar control is the source.
    if (m_pCtrl) m_pCtrl->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
}

void CSkinHScrollbar::DragTo(int target) {
    if (m_pCtrl) m_pCtrl->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target), 0);
}
