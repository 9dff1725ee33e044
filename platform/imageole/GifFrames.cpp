/*
 * Decodes a picture file through GDI+ into one 32-bit DIB section per frame, then serves copies,
 * stretched drawing and delays from memory without going back to the file. Load builds frames and
 * delays in local vectors and replaces the members only after every step has succeeded, so both
 * vectors always describe the same picture. The helpers share one pixel layout, top-down rows of
 * exactly width * 4 bytes, which FrameOverWhite relies on when writing and CopyFrame when copying
 * a whole frame at once.
 */
#include "GifFrames.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// {6AEDBD6D-3FB5-418A-83A6-7F45229DC872}
const GUID kTimeDimension = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const PROPID kFrameDelayTag = 0x5100;
// A delay below 20 ms means "as fast as you like": shown for 100 ms.
const UINT kShortestDelayMs = 20;
const UINT kDefaultDelayMs = 100;

// GDI+ is started once, on first use (never from DllMain), and left running
// until the process ends.
bool StartGdiplus() {
    // The static is initialised once, so a failed start is remembered too, and every later Load in
    // this process then returns E_FAIL.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

HBITMAP NewDib(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 comes first in memory, as in the GDI+
    // data copied into it. At 32 bits a row needs no padding: a width of 3 takes 12 bytes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The active frame of the picture as a bitmap over white.
HBITMAP FrameOverWhite(Gdiplus::GpBitmap* picture, int width, int height) {
    // Locking with an explicit format makes GDI+ convert whatever the file holds to blue, green,
    // red, alpha bytes. Once the lock succeeds it must be released, which is why a failed NewDib
    // falls through to the unlock instead of returning.
    Gdiplus::GpRect rect(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (Gdiplus::DllExports::GdipBitmapLockBits(picture, &rect, Gdiplus::ImageLockModeRead,
                                                PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return nullptr;
    void* bits = nullptr;
    HBITMAP frame = NewDib(width, height, &bits);
    if (frame) {
        for (int y = 0; y < height; ++y) {
            // Source rows are Stride bytes apart, which GDI+ chooses; only the destination may be
            // addressed by width * 4.
            const BYTE* from = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
            BYTE* to = static_cast<BYTE*>(bits) + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width * 4; x += 4) {
                const UINT alpha = from[x + 3];
                // Blends each colour with white by its alpha: alpha 255 keeps the value, alpha 0
                // gives 255, and black at alpha 128 gives 255 * 127 / 255 = 127.
                for (int c = 0; c < 3; ++c)
                    to[x + c] =
                        static_cast<BYTE>((from[x + c] * alpha + 255 * (255 - alpha)) / 255);
                to[x + 3] = 0;
            }
        }
    }
    Gdiplus::DllExports::GdipBitmapUnlockBits(picture, &data);
    return frame;
}

// The delays of the frames in milliseconds (count entries).
std::vector<UINT> FrameDelays(Gdiplus::GpBitmap* picture, UINT count) {
    // Frames for which the file states no delay keep this default, as do all of them on the early
    // returns below.
    std::vector<UINT> delays(count, kDefaultDelayMs);
    UINT size = 0;
    if (Gdiplus::DllExports::GdipGetPropertyItemSize(picture, kFrameDelayTag, &size) !=
            Gdiplus::Ok ||
        size < sizeof(Gdiplus::PropertyItem))
        return delays;
    // The size covers the PropertyItem header and the data behind it. The item's value pointer
    // leads into this same buffer, so it is valid only as long as the buffer is.
    std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.get());
    if (Gdiplus::DllExports::GdipGetPropertyItem(picture, kFrameDelayTag, size, item) !=
            Gdiplus::Ok ||
        !item->value)
        return delays;
    // Four-byte values in hundredths of a second, one per frame.
    const UINT given = std::min<UINT>(count, item->length / 4);
    for (UINT i = 0; i < given; ++i) {
        UINT hundredths = 0;
        std::memcpy(&hundredths, static_cast<const BYTE*>(item->value) + i * 4, 4);
        // A delay of 0 or 1 hundredths (0 or 10 ms) becomes 100 ms, while 2 hundredths (20 ms) is
        // kept.
        const UINT ms = hundredths * 10;
        delays[i] = ms < kShortestDelayMs ? kDefaultDelayMs : ms;
    }
    return delays;
}

} // namespace

CGifFrames::~CGifFrames() {
    Free();
}

void CGifFrames::Free() {
    // The bitmaps are owned here, and GDI can't delete one still selected into a device context;
    // DrawFrame therefore deselects its frame before returning.
    for (HBITMAP frame : m_frames)
        DeleteObject(frame);
    m_frames.clear();
    m_delays.clear();
    m_size = SIZE{0, 0};
}

HRESULT CGifFrames::Load(const wchar_t* path) {
    if (!path || !*path) return E_INVALIDARG;
    if (!StartGdiplus()) return E_FAIL;
    Gdiplus::GpBitmap* picture = nullptr;
    // Every failure to open gets this code, including a file that exists but isn't a picture GDI+
    // can read.
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(path, &picture) != Gdiplus::Ok || !picture)
        return STG_E_FILENOTFOUND;
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(picture, &width);
    Gdiplus::DllExports::GdipGetImageHeight(picture, &height);
    UINT count = 0;
    // A still picture may have no time dimension, so a failed query or a count of zero means one
    // frame.
    if (Gdiplus::DllExports::GdipImageGetFrameCount(picture, &kTimeDimension, &count) !=
            Gdiplus::Ok ||
        count == 0)
        count = 1;

    std::vector<HBITMAP> frames;
    // A picture without area fails here, which skips the loop but still reaches the dispose below.
    HRESULT hr = width > 0 && height > 0 ? S_OK : E_FAIL;
    for (UINT i = 0; SUCCEEDED(hr) && i < count; ++i) {
        // With a single frame nothing is selected, since the picture may lack the time dimension
        // and the call would then fail.
        if (count > 1 && Gdiplus::DllExports::GdipImageSelectActiveFrame(picture, &kTimeDimension,
                                                                         i) != Gdiplus::Ok) {
            hr = E_FAIL;
            break;
        }
        HBITMAP frame = FrameOverWhite(picture, static_cast<int>(width), static_cast<int>(height));
        if (!frame)
            hr = E_OUTOFMEMORY;
        else
            frames.push_back(frame);
    }
    std::vector<UINT> delays;
    // The delays are read from the picture, so this has to come before it is disposed.
    if (SUCCEEDED(hr)) delays = FrameDelays(picture, count);
    Gdiplus::DllExports::GdipDisposeImage(picture);
    if (FAILED(hr)) {
        for (HBITMAP frame : frames)
            DeleteObject(frame);
        return hr;
    }
    // Nothing can fail from here on, so the old frames may go.
    Free();
    m_frames = std::move(frames);
    m_delays = std::move(delays);
    m_size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    return S_OK;
}

UINT CGifFrames::GetDelay(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(m_delays.size())) return kDefaultDelayMs;
    return m_delays[static_cast<size_t>(frame)];
}

HBITMAP CGifFrames::CopyFrame(int frame) const {
    if (frame < 0 || frame >= GetCount()) return nullptr;
    void* bits = nullptr;
    HBITMAP copy = NewDib(m_size.cx, m_size.cy, &bits);
    if (!copy) return nullptr;
    DIBSECTION source{};
    // GetObject fills a whole DIBSECTION only for a DIB section, and that structure is what yields
    // the address of the pixels.
    if (GetObjectA(m_frames[static_cast<size_t>(frame)], sizeof(source), &source) !=
            sizeof(source) ||
        !source.dsBm.bmBits) {
        DeleteObject(copy);
        return nullptr;
    }
    std::memcpy(bits, source.dsBm.bmBits, static_cast<size_t>(m_size.cx) * m_size.cy * 4);
    return copy;
}

void CGifFrames::DrawFrame(HDC dc, int frame, const RECT& bounds) const {
    if (frame < 0 || frame >= GetCount()) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // A bitmap can be selected into only one device context at a time, so the old one is put back
    // before the context is deleted. The caller's stretch mode is restored as well.
    HGDIOBJ old = SelectObject(memory, m_frames[static_cast<size_t>(frame)]);
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               memory, 0, 0, m_size.cx, m_size.cy, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
    SelectObject(memory, old);
    DeleteDC(memory);
}
