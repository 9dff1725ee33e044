/*
 * Plays a multi-frame picture as an OLE object inside a container. LoadFromFile fills m_frames and
 * starts the timer; each tick moves m_frame on, sets the timer for the new frame's delay and tells
 * the container that the view changed. The container then fetches the current frame through Draw
 * or GetData. Both set m_drawn, and NextFrame invalidates the container's window only when it is
 * set, so a picture nobody draws asks for one repaint and no more. The ticks need a message loop
 * on the thread that called LoadFromFile.
 */
#include "GifAnimator.h"

#include "ImageOleModule.h"

namespace {

// AddRef comes before Release so that assigning the pointer already held is harmless: a count of 1
// goes to 2 and back, never through 0. A null value just lets go of the old pointer.
template <class T> void Assign(T** member, T* value) {
    if (value) value->AddRef();
    if (*member) (*member)->Release();
    *member = value;
}

} // namespace

CGifAnimator::CGifAnimator() : m_timer(&CGifAnimator::OnFrameTimer, this) {
    // Paired with Unlock in the destructor, so the module stays locked while the object lives.
    CImageOleModule::Instance().Lock();
}

CGifAnimator::~CGifAnimator() {
    // Stopped first, so that no tick can find an object whose pointers are already released.
    m_timer.Stop();
    // The type is spelled out because T cannot be deduced from nullptr.
    Assign<IAdviseSink>(&m_viewSink, nullptr);
    Assign<IOleAdviseHolder>(&m_adviseHolder, nullptr);
    Assign<IOleClientSite>(&m_site, nullptr);
    CImageOleModule::Instance().Unlock();
}

// IUnknown

HRESULT STDMETHODCALLTYPE CGifAnimator::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // IUnknown is reached through IGifAnimator whichever interface is asked, because COM tells
    // objects apart by comparing their IUnknown pointers.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGifAnimator))
        *object = static_cast<IGifAnimator*>(this);
    else if (IsEqualIID(iid, IID_IOleObject))
        *object = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IDataObject))
        *object = static_cast<IDataObject*>(this);
    else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
        *object = static_cast<IViewObject2*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CGifAnimator::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG STDMETHODCALLTYPE CGifAnimator::Release() {
    // The count is kept in a local, as the member is gone after delete this.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

// IGifAnimator

HRESULT STDMETHODCALLTYPE CGifAnimator::LoadFromFile(BSTR fileName) {
    const HRESULT hr = m_frames.Load(fileName);
    // A failed load returns before the frame number and the timer are touched.
    if (FAILED(hr)) return hr;
    m_frame = 0;
    // Counts as drawn so that the first frame change can already invalidate the window.
    m_drawn = true;
    // A still picture needs no ticks; Stop also ends the timer of an animation loaded before.
    if (m_frames.GetCount() > 1)
        m_timer.Start(m_frames.GetDelay(0));
    else
        m_timer.Stop();
    return S_OK;
}

void CGifAnimator::OnFrameTimer(void* self) {
    CGifAnimator* object = static_cast<CGifAnimator*>(self);
    // The container's calls below may let go of the object.
    object->AddRef();
    object->NextFrame();
    // This may delete the object together with its m_timer. CFrameTimer::OnTimer does not touch
    // the timer after the callback, so that is allowed.
    object->Release();
}

void CGifAnimator::NextFrame() {
    const int count = m_frames.GetCount();
    if (count < 2) return;
    // Wraps to the start: with 3 frames the order is 0, 1, 2, 0.
    m_frame = (m_frame + 1) % count;
    // Frames have their own delays, so the timer is set anew each time. It comes before the calls
    // to the container: if one of them calls Close, the timer stays stopped.
    m_timer.Start(m_frames.GetDelay(m_frame));
    // The sink hears of each frame, drawn or not; -1 stands for the whole view.
    if (m_viewSink) m_viewSink->OnViewChange(DVASPECT_CONTENT, -1);
    // No repaint since the last invalidation, so another one is pointless. The frame number has
    // still moved on.
    if (!m_drawn || !m_site) return;
    IOleWindow* window = nullptr;
    HWND handle = nullptr;
    if (SUCCEEDED(m_site->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)))) {
        if (FAILED(window->GetWindow(&handle))) handle = nullptr;
        window->Release();
    }
    if (handle) {
        // The stored bounds hold only for the window they were drawn in; for another one the whole
        // window is invalidated. FALSE skips erasing the background, which would flicker at each
        // frame.
        InvalidateRect(handle, handle == m_drawnWindow ? &m_drawnBounds : nullptr, FALSE);
        m_drawn = false;
    }
}

SIZEL CGifAnimator::ExtentHimetric() const {
    const SIZE pixels = m_frames.GetSize();
    HDC screen = GetDC(nullptr);
    const int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // HIMETRIC has 2540 units to the inch: 48 pixels at 96 dpi give 1270.
    return SIZEL{MulDiv(pixels.cx, 2540, dpiX), MulDiv(pixels.cy, 2540, dpiY)};
}

// IOleObject

HRESULT STDMETHODCALLTYPE CGifAnimator::SetClientSite(IOleClientSite* site) {
    // The site is held with a reference until it is replaced or the object ends; null gives it up.
    Assign(&m_site, site);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = m_site;
    // The caller gets a reference of its own. With no site set, the answer is null and still S_OK.
    if (m_site) m_site->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Close(DWORD) {
    // Only the animation ends: the frames stay loaded, and Draw goes on showing the current one.
    m_timer.Stop();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetClipboardData(DWORD, IDataObject** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND,
                                               LPCRECT) {
    // Nothing to open or edit: showing is all there is.
    return verb == OLEIVERB_PRIMARY || verb == OLEIVERB_SHOW || verb == OLEIVERB_OPEN ||
                   verb == OLEIVERB_INPLACEACTIVATE || verb == OLEIVERB_UIACTIVATE ||
                   verb == OLEIVERB_HIDE
               ? S_OK
               : OLEOBJ_S_INVALIDVERB;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs) *verbs = nullptr;
    // Asks OLE to take the verbs from the registry.
    return OLE_S_USEREG;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Update() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::IsUpToDate() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetUserClassID(CLSID* classId) {
    if (!classId) return E_POINTER;
    *classId = CLSID_GifAnimator;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetUserType(DWORD, LPOLESTR* name) {
    if (name) *name = nullptr;
    return OLE_S_USEREG;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetExtent(DWORD, SIZEL*) {
    // The picture keeps its own size.
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT || m_frames.GetCount() == 0) return E_FAIL;
    *size = ExtentHimetric();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Advise(IAdviseSink* sink, DWORD* connection) {
    // The holder is made at the first Advise, so the other advise calls must cope with it being
    // null.
    if (!m_adviseHolder) {
        const HRESULT hr = CreateOleAdviseHolder(&m_adviseHolder);
        if (FAILED(hr)) return hr;
    }
    return m_adviseHolder->Advise(sink, connection);
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Unadvise(DWORD connection) {
    return m_adviseHolder ? m_adviseHolder->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::EnumAdvise(IEnumSTATDATA** advises) {
    if (!advises) return E_POINTER;
    *advises = nullptr;
    // Without a holder there are no connections: success with a null enumerator.
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(advises) : S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = OLEMISC_CANTLINKINSIDE | OLEMISC_NOUIACTIVATE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

// IDataObject

bool CGifAnimator::IsBitmapFormat(const FORMATETC* format) const {
    // tymed is a set of flags, so a caller offering several media still matches. A null format
    // gives false, so QueryGetData needs no check of its own.
    return format && format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI) &&
           format->dwAspect == DVASPECT_CONTENT;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    if (!IsBitmapFormat(format)) return DV_E_FORMATETC;
    if (m_frames.GetCount() == 0) return OLE_E_BLANK;
    // The receiver gets a copy, so deleting it does not touch the stored frames.
    HBITMAP frame = m_frames.CopyFrame(m_frame);
    if (!frame) return E_OUTOFMEMORY;
    // The receiver deletes the bitmap (ReleaseStgMedium).
    medium->tymed = TYMED_GDI;
    medium->hBitmap = frame;
    medium->pUnkForRelease = nullptr;
    m_drawn = true;
    // Where the bitmap will be shown is unknown, so the next frame change invalidates the whole
    // window.
    m_drawnWindow = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::QueryGetData(FORMATETC* format) {
    return IsBitmapFormat(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    // The data does not depend on a target device, which a null ptd says.
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::EnumFormatEtc(DWORD, IEnumFORMATETC** formats) {
    if (formats) *formats = nullptr;
    return OLE_S_USEREG;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    // Frame changes are reported through the view sink of SetAdvise and not as data changes.
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::EnumDAdvise(IEnumSTATDATA** advises) {
    if (advises) *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// IViewObject2

HRESULT STDMETHODCALLTYPE CGifAnimator::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC,
                                             HDC dc, LPCRECTL bounds, LPCRECTL,
                                             BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    if (m_frames.GetCount() == 0) return OLE_E_BLANK;
    const RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
    m_frames.DrawFrame(dc, m_frame, rect);
    m_drawn = true;
    // WindowFromDC gives null for a memory DC, as when a container draws off screen; the next
    // frame then invalidates the whole window.
    m_drawnWindow = WindowFromDC(dc);
    m_drawnBounds = rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                                    LOGPALETTE** colours) {
    if (colours) *colours = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Freeze(DWORD, LONG, void*, DWORD*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    // There is one view sink at a time: a new one replaces the old, and null ends the notices.
    Assign(&m_viewSink, sink);
    m_viewAspects = aspects;
    m_viewFlags = flags;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetAdvise(DWORD* aspects, DWORD* flags,
                                                  IAdviseSink** sink) {
    // Each out pointer may be null when the caller does not want that value.
    if (aspects) *aspects = m_viewAspects;
    if (flags) *flags = m_viewFlags;
    if (sink) {
        *sink = m_viewSink;
        if (m_viewSink) m_viewSink->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CGifAnimator::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*,
                                                  LPSIZEL size) {
    // IViewObject2's variant passes on to IOleObject's, so both report the same size.
    return GetExtent(aspect, size);
}
