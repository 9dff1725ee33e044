/*
 * Creates the animated-picture object through COM and hands it to a rich edit control. InsertGif
 * gathers the control's OLE interface, a storage, a client site and a loaded object, in that
 * order, and inserts only once all of them exist, so an early return leaves the control's content
 * as it was. The interfaces are held in CHeld locals, so their references are released on every
 * return path, after success as well.
 */
#include "GifEmbed.h"

#include "IGifAnimator.h"

#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <string>

namespace {

// Holds one interface reference for the length of a call.
template <class T> class CHeld {
public:
    CHeld() = default;
    ~CHeld() {
        if (m_pointer) m_pointer->Release();
    }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    // Out and OutVoid give the raw slot to a function that fills it. A pointer already there would
    // be overwritten without a Release, so use them once, on an empty holder.
    T** Out() { return &m_pointer; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pointer); }
    T* operator->() const { return m_pointer; }
    T* Get() const { return m_pointer; }

private:
    T* m_pointer = nullptr;
};

std::wstring Wide(const char* text) {
    // The length -1 makes the count include the terminating null: "a.gif" gives 6, and the final
    // resize brings the string back to 5.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

HRESULT LoadFile(IGifAnimator* animator, const char* file) {
    const std::wstring path = Wide(file);
    // A BSTR carries its own length prefix, so a plain wide pointer won't do. Text that failed to
    // convert arrives here as an empty string and is passed on as an empty name.
    BSTR name = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (!name) return E_OUTOFMEMORY;
    const HRESULT hr = animator->LoadFromFile(name);
    SysFreeString(name);
    return hr;
}

} // namespace

namespace imageole {

HRESULT ProbeGifControl() {
    CHeld<IUnknown> object;
    HRESULT hr =
        CoCreateInstance(CLSID_GifAnimator, nullptr, CLSCTX_ALL, IID_IUnknown, object.OutVoid());
    if (FAILED(hr)) return hr;
    // An object without IRunnableObject counts as running already, so OleRun succeeds for it.
    hr = OleRun(object.Get());
    if (FAILED(hr)) return hr;
    CHeld<IGifAnimator> animator;
    return object->QueryInterface(IID_IGifAnimator, animator.OutVoid());
}

HRESULT InsertGif(HWND richEdit, const char* file) {
    if (!IsWindow(richEdit) || !file) return E_INVALIDARG;
    CHeld<IRichEditOle> richEditOle;
    if (!SendMessageA(richEdit, EM_GETOLEINTERFACE, 0,
                      reinterpret_cast<LPARAM>(richEditOle.Out())) ||
        !richEditOle.Get())
        return E_NOINTERFACE;

    CHeld<ILockBytes> bytes;
    // TRUE ties the memory block to the byte array: it is freed with the last reference, so
    // nothing here frees it.
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out());
    if (FAILED(hr)) return hr;
    CHeld<IStorage> storage;
    hr = StgCreateDocfileOnILockBytes(
        bytes.Get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, storage.Out());
    if (FAILED(hr)) return hr;
    CHeld<IOleClientSite> site;
    hr = richEditOle->GetClientSite(site.Out());
    if (FAILED(hr)) return hr;

    CHeld<IGifAnimator> animator;
    hr = CoCreateInstance(CLSID_GifAnimator, nullptr, CLSCTX_INPROC_SERVER, IID_IGifAnimator,
                          animator.OutVoid());
    if (FAILED(hr)) return hr;
    hr = LoadFile(animator.Get(), file);
    if (FAILED(hr)) return hr;
    CHeld<IOleObject> object;
    hr = animator->QueryInterface(IID_IOleObject, object.OutVoid());
    if (FAILED(hr)) return hr;
    OleSetContainedObject(object.Get(), TRUE);
    // The object redraws its frames through the site's window.
    object->SetClientSite(site.Get());

    REOBJECT embedded{};
    embedded.cbStruct = sizeof(embedded);
    // The object takes the place of the current selection, or goes in at the caret when nothing is
    // selected. The extent stays zero from the initialisation, which leaves the size to the
    // object.
    embedded.cp = REO_CP_SELECTION;
    embedded.clsid = CLSID_GifAnimator;
    embedded.poleobj = object.Get();
    embedded.pstg = storage.Get();
    embedded.polesite = site.Get();
    embedded.dvaspect = DVASPECT_CONTENT;
    embedded.dwFlags = REO_BELOWBASELINE;
    hr = richEditOle->InsertObject(&embedded);
    if (FAILED(hr)) {
        // Undoes the SetClientSite above, so that the rejected object isn't left attached to the
        // site.
        object->SetClientSite(nullptr);
        return hr;
    }
    SendMessageA(richEdit, EM_SCROLLCARET, 0, 0);
    InvalidateRect(richEdit, nullptr, FALSE);
    return S_OK;
}

} // namespace imageole
