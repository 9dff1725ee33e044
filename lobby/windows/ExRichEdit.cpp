#include "ExRichEdit.h"

#include "GifOleObject.h"
#include "RoomChatText.h"
#include "SkinStringMap.h"

#include <ole2.h>

#include <cstring>
#include <string>

namespace {

// Releases a COM pointer when it goes out of scope.
template <class T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (m_p) m_p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T** operator&() { return &m_p; }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    void** out() { return reinterpret_cast<void**>(&m_p); }

private:
    T* m_p = nullptr;
};

CString Describe(HRESULT result) {
    char* text = nullptr;
    ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    CString description;
    if (text) {
        description = text;
        ::LocalFree(text);
    } else {
        description.Format("COM error 0x%08X", static_cast<unsigned>(result));
    }
    return description;
}

BSTR WidePath(const char* file) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, file, -1, nullptr, 0);
    if (n <= 0) return nullptr;
    BSTR path = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (path) ::MultiByteToWideChar(CP_ACP, 0, file, -1, path, n);
    return path;
}

} // namespace

BEGIN_MESSAGE_MAP(CExRichEdit, CRichEditCtrl)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CExRichEdit::OnSetFocus(CWnd*) {
    Default();
}

int CExRichEdit::AppendText(const char* text, COLORREF colour) {
    CAutoLock<CCirSecLock> guard(this);
    if (!m_faceMap || !text || !*text) return -1;
    roomchat::SplitFaceCodes(
        text,
        [this](const std::string& code) {
            return std::string(m_faceMap->Lookup(code.c_str()).GetString());
        },
        [&](const std::string& plain) { AppendPlainText(plain.c_str(), colour); },
        [&](const std::string& code, const std::string& file) {
            if (!InsertGif(file.c_str())) AppendPlainText(code.c_str(), colour);
        });
    return 0;
}

void CExRichEdit::AppendPlainText(const char* text, COLORREF colour) {
    SetSel(-1, -1);
    CHARFORMAT2A format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR | CFM_CHARSET;
    format.yHeight = 200;
    format.crTextColor = colour;
    format.bCharSet = GB2312_CHARSET;
    std::strncpy(format.szFaceName, "宋体", LF_FACESIZE - 1);
    SetSelectionCharFormat(format);
    SetSel(-1, -1);
    ReplaceSel(text, FALSE);
}

int CExRichEdit::InsertGif(const char* file) {
    const HRESULT result = EmbedGif(file);
    if (SUCCEEDED(result)) return 1;
    // Boxes here would stack up under the store lock, one per face of
    // every line: the first failure is told once, and the codes stay text.
    if (!m_gifFailureReported) {
        m_gifFailureReported = 1;
        if (m_onGifFailure) m_onGifFailure(Describe(result));
    }
    return 0;
}

HRESULT CExRichEdit::EmbedGif(const char* file) {
    ComRef<ILockBytes> bytes;
    HRESULT hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
    if (FAILED(hr)) return hr;
    ComRef<IStorage> storage;
    hr = ::StgCreateDocfileOnILockBytes(
        bytes.get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage);
    if (FAILED(hr)) return hr;
    ComRef<IRichEditOle> richOle;
    if (!SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(richOle.out())) ||
        !richOle.get())
        return E_NOINTERFACE;
    ComRef<IOleClientSite> site;
    hr = richOle->GetClientSite(&site);
    if (FAILED(hr)) return hr;
    ComRef<IGifLoad> gif;
    hr = ::CoCreateInstance(kClsidGifOle, nullptr, CLSCTX_INPROC_SERVER, kIidGifLoad, gif.out());
    if (FAILED(hr)) return hr;
    BSTR path = WidePath(file);
    hr = gif->LoadFromFile(path);
    ::SysFreeString(path);
    if (FAILED(hr)) return hr;
    ComRef<IOleObject> object;
    hr = gif->QueryInterface(IID_IOleObject, object.out());
    if (FAILED(hr)) return hr;
    ::OleSetContainedObject(object.get(), TRUE);
    REOBJECT embedded{};
    embedded.cbStruct = sizeof(embedded);
    embedded.clsid = kClsidGifOle;
    embedded.cp = REO_CP_SELECTION;
    embedded.dvaspect = DVASPECT_CONTENT;
    embedded.poleobj = object.get();
    embedded.polesite = site.get();
    embedded.pstg = storage.get();
    embedded.dwFlags = REO_BELOWBASELINE;
    hr = richOle->InsertObject(&embedded);
    if (FAILED(hr)) return hr;
    SendMessage(EM_SCROLLCARET, 0, 0);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return S_OK;
}

void CExRichEdit::ScrollToEnd() {
    PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

void CExRichEdit::ClearAll() {
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    SendMessage(EM_SETREADONLY, FALSE, 0);
    SetSel(0, -1);
    SendMessage(WM_CLEAR, 0, 0);
    SetSel(-1, -1);
    SendMessage(EM_SETREADONLY, TRUE, 0);
    SendMessage(EM_HIDESELECTION, FALSE, 0);
}

int CExRichEdit::IsGifControlAvailable() {
    ComRef<IUnknown> object;
    if (FAILED(::CoCreateInstance(kClsidGifOle, nullptr, CLSCTX_ALL, IID_IUnknown, object.out())))
        return 0;
    if (FAILED(::OleRun(object.get()))) return 0;
    ComRef<IUnknown> loader;
    if (FAILED(object->QueryInterface(kIidGifLoad, loader.out()))) return 0;
    return 1;
}
