#include "EnBitmap.h"

#include "DibPixels.h"

#include <ole2.h>
#include <olectl.h>

#include <vector>

namespace {

bool ReadWholeFile(const char* path, std::vector<BYTE>& bytes) {
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = ::GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size > 0;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        ok = ::ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
    }
    ::CloseHandle(file);
    return ok;
}

// The bytes as a stream over movable global memory, which the stream frees.
IStream* StreamOf(const std::vector<BYTE>& bytes) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* target = ::GlobalLock(memory);
    if (!target) {
        ::GlobalFree(memory);
        return nullptr;
    }
    memcpy(target, bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

// The picture rendered into a new bitmap in the screen's true-colour form,
// or null. A 32-bit section rather than a device-dependent bitmap: every
// plain copy selects the bitmap into a new memory context, and under Wine
// each selection of a device-dependent bitmap asks the server for the
// screen's depth, some thousands of times a second while a room page is
// laid out. The pixels drawn are the same.
HBITMAP Render(IPicture* picture, COLORREF background) {
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    if (FAILED(picture->get_Width(&himetricWidth)) || FAILED(picture->get_Height(&himetricHeight)))
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    const int width = ::MulDiv(himetricWidth, ::GetDeviceCaps(screen, LOGPIXELSX), 2540);
    const int height = ::MulDiv(himetricHeight, ::GetDeviceCaps(screen, LOGPIXELSY), 2540);
    HBITMAP bitmap = nullptr;
    if (width > 0 && height > 0) {
        const BITMAPINFO format = loom::TopDownDib32(width, height);
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    HDC memory = bitmap ? ::CreateCompatibleDC(screen) : nullptr;
    bool rendered = false;
    if (memory) {
        HGDIOBJ previous = ::SelectObject(memory, bitmap);
        if (background != 0xFFFFFFFF) {
            RECT all = {0, 0, width, height};
            HBRUSH brush = ::CreateSolidBrush(background);
            ::FillRect(memory, &all, brush);
            ::DeleteObject(brush);
        }
        rendered = SUCCEEDED(picture->Render(memory, 0, 0, width, height, 0, himetricHeight,
                                             himetricWidth, -himetricHeight, nullptr));
        ::SelectObject(memory, previous);
        ::DeleteDC(memory);
    }
    ::ReleaseDC(nullptr, screen);
    if (!rendered && bitmap) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

} // namespace

CEnBitmap::~CEnBitmap() = default;

BOOL CEnBitmap::LoadImage(const char* path, COLORREF background) {
    if (GetSafeHandle() || !path) return FALSE;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return FALSE;
    IStream* stream = StreamOf(bytes);
    if (!stream) return FALSE;
    IPicture* picture = nullptr;
    HRESULT hr = ::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(hr) || !picture) return FALSE;
    HBITMAP bitmap = Render(picture, background);
    picture->Release();
    return bitmap ? Attach(bitmap) : FALSE;
}
