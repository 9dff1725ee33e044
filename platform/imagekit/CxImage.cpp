/*
 * Pixels enter through Load or Create and are kept in m_pixels as straight-alpha colours, top row
 * first. Drawing never reads them directly: PremultipliedBitmap turns them into a cached bitmap,
 * and Draw either blends that by hand through DrawIntoSection or gives it to AlphaBlend. The cache
 * stays valid only while pixels, alpha and key are untouched, so code that alters one of them must
 * call Changed. The selection is a separate mask with one byte per pixel in the same order; it
 * does not affect drawing and becomes a region through MaskToRegion.
 */
#include "CxImage.h"

#include "DibPixels.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// GDI+ is started once, on first use (never from DllMain), and left running
// until the process ends.
bool StartGdiplus() {
    // The result is kept whether good or bad: after a failed start, later calls return false
    // without another try. Initialisation of a static local is thread-safe, so two threads cannot
    // both start GDI+.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        // The token is needed only for a shutdown call, so it is not kept.
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

// Converts from the process's ANSI code page in two passes, the first only to learn the length. A
// failed conversion gives an empty string.
std::wstring Wide(const char* text) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    // The length -1 makes n count the terminating null: "abc" gives n = 4, and the string is cut
    // back to 3 characters.
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

BITMAPINFO TopDown32(long width, long height) {
    return loom::TopDownDib32(static_cast<int>(width), static_cast<int>(height));
}

// The weights add up to 1000, so white stays exactly 255 and the result always fits a byte. The
// division rounds down: pure red gives 299 * 255 / 1000 = 76.
BYTE Luminance(const RGBQUAD& p) {
    // 0.299 R + 0.587 G + 0.114 B in integer arithmetic.
    return static_cast<BYTE>((299 * p.rgbRed + 587 * p.rgbGreen + 114 * p.rgbBlue) / 1000);
}

} // namespace

CxImage::CxImage(DWORD imageType) : m_type(imageType) {}

// Load's result is dropped here; a caller learns of a failure through IsValid, because Load sets
// the size only once the pixels are within reach.
CxImage::CxImage(const char* fileName, DWORD imageType) : m_type(imageType) {
    if (fileName) Load(fileName);
}

CxImage::~CxImage() {
    // The cached bitmap is the one GDI handle an image holds between calls, and Changed frees it.
    Changed();
}

bool CxImage::Load(const char* fileName) {
    if (!StartGdiplus()) return false;
    const std::wstring path = Wide(fileName);
    // This is a raw handle with no owning object, so the code below gathers its result in ok and
    // runs on to GdipDisposeImage instead of returning early.
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok ||
        !bitmap)
        return false;
    UINT width = 0, height = 0;
    Gdiplus::PixelFormat format = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    Gdiplus::DllExports::GdipGetImagePixelFormat(bitmap, &format);
    bool ok = false;
    if (width > 0 && height > 0) {
        Gdiplus::GpRect rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        Gdiplus::BitmapData data{};
        // Asking for 32bppARGB makes GDI+ convert whatever the file holds. Its bytes lie in memory
        // as blue, green, red, alpha, just like RGBQUAD, so whole rows can be copied.
        if (Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &rect, Gdiplus::ImageLockModeRead,
                                                    PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            m_width = static_cast<long>(width);
            m_height = static_cast<long>(height);
            m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
            for (long y = 0; y < m_height; ++y) {
                // Rows are stepped by Stride, since the locked buffer's rows need not follow each
                // other without gaps, and a negative stride means they run upwards in memory.
                const BYTE* row = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
                std::memcpy(&m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width)], row,
                            static_cast<size_t>(m_width) * 4);
            }
            Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
            // The file's own format decides this, not the locked one, which has an alpha byte in
            // any case.
            m_alphaValid = (format & PixelFormatAlpha) != 0;
            if (!m_alphaValid)
                for (RGBQUAD& p : m_pixels)
                    p.rgbReserved = 255;
            ok = true;
        }
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return ok;
}

// Discards the old picture, its selection and its alpha channel, but keeps the format code and the
// key. A width or height of 0 leaves an image without pixels and returns false.
bool CxImage::Create(DWORD width, DWORD height, COLORREF colour) {
    Changed();
    m_width = static_cast<long>(width);
    m_height = static_cast<long>(height);
    // RGBQUAD is filled in the order blue, green, red, alpha, while COLORREF keeps red in its
    // lowest byte.
    RGBQUAD p{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), p);
    // A mask made for the old size would not match the new pixel count.
    m_selection.clear();
    m_alphaValid = false;
    return IsValid();
}

RGBQUAD CxImage::GetPixelColor(long x, long y) const {
    // A caller cannot tell a position outside the image from a black pixel with alpha 0.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return RGBQUAD{};
    return m_pixels[static_cast<size_t>(y * m_width + x)];
}

BYTE CxImage::AlphaGet(long x, long y) const {
    return GetPixelColor(x, y).rgbReserved;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD colour, bool setAlpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    RGBQUAD& p = m_pixels[static_cast<size_t>(y * m_width + x)];
    const BYTE alpha = p.rgbReserved;
    p = colour;
    p.rgbReserved = setAlpha ? colour.rgbReserved : alpha;
    // One pixel with its own alpha gives the whole image an alpha channel. After Create the other
    // pixels hold 255, so they go on drawing opaque.
    if (setAlpha) m_alphaValid = true;
    Changed();
}

void CxImage::SetTransIndex(long index) {
    // Setting the same index again keeps the cache, so a caller may repeat it before each draw at
    // no cost.
    if (index == m_transIndex) return;
    m_transIndex = index;
    Changed();
}

void CxImage::SetTransColor(RGBQUAD colour) {
    // Only the three colour channels count; a different rgbReserved alone is no change.
    if (colour.rgbRed == m_transColour.rgbRed && colour.rgbGreen == m_transColour.rgbGreen &&
        colour.rgbBlue == m_transColour.rgbBlue)
        return;
    m_transColour = colour;
    Changed();
}

// Clears only the flag; the alpha bytes stay in m_pixels. PremultipliedBitmap and
// SelectionAddAlpha take alpha as 255 while the flag is off. A key colour still applies.
void CxImage::AlphaDelete() {
    if (!m_alphaValid) return;
    m_alphaValid = false;
    Changed();
}

// Any index from 0 up switches the key on, and its value does not matter further: 5 works like 0.
// The pixel's alpha is not compared.
bool CxImage::IsKey(const RGBQUAD& p) const {
    return m_transIndex >= 0 && p.rgbRed == m_transColour.rgbRed &&
           p.rgbGreen == m_transColour.rgbGreen && p.rgbBlue == m_transColour.rgbBlue;
}

// Drops all cache state together, because m_drawBits points into the bitmap's own memory and dies
// with it. Calling it with no cache is harmless.
void CxImage::Changed() {
    if (m_drawCache) ::DeleteObject(m_drawCache);
    m_drawCache = nullptr;
    m_drawBits = nullptr;
    m_drawOpaque = false;
}

// Builds the cache on first use and returns the same handle until Changed. The image owns the
// handle, so callers must not delete it. If the bitmap cannot be made, nothing is cached and the
// next call tries again.
HBITMAP CxImage::PremultipliedBitmap() {
    if (m_drawCache) return m_drawCache;
    BITMAPINFO bi = TopDown32(m_width, m_height);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    auto* out = static_cast<RGBQUAD*>(bits);
    bool opaque = true;
    // One index serves both arrays because 32-bit rows have no padding.
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const RGBQUAD& p = m_pixels[i];
        // The key wins over stored alpha: a key pixel becomes 0 in all four channels and so adds
        // nothing when blended.
        const unsigned a = IsKey(p) ? 0 : (m_alphaValid ? p.rgbReserved : 255);
        // A single pixel below 255 rules out the plain row copy in DrawIntoSection.
        opaque = opaque && a == 255;
        // Premultiplied form is what AlphaBlend expects: red 200 at alpha 128 is stored as 200 *
        // 128 / 255 = 100.
        out[i].rgbRed = static_cast<BYTE>(p.rgbRed * a / 255);
        out[i].rgbGreen = static_cast<BYTE>(p.rgbGreen * a / 255);
        out[i].rgbBlue = static_cast<BYTE>(p.rgbBlue * a / 255);
        out[i].rgbReserved = static_cast<BYTE>(a);
    }
    ::GdiFlush();
    m_drawCache = bitmap;
    m_drawBits = out;
    m_drawOpaque = opaque;
    return bitmap;
}

namespace {

// One premultiplied source pixel over a destination pixel, as AlphaBlend
// blends with per-pixel alpha and constant opacity 255: each channel, the
// alpha byte included, becomes source + destination * (255 - alpha) / 255,
// rounded to nearest.
inline void BlendPixel(RGBQUAD& d, const RGBQUAD& s) {
    // Source blue 100 at alpha 128 over 200 gives keep = 127 and 100 + (200 * 127 + 127) / 255 =
    // 200. The sum cannot pass 255, because a premultiplied channel is at most its alpha and the
    // destination's share is at most keep. A source that is not premultiplied could wrap around.
    const unsigned keep = 255u - s.rgbReserved;
    d.rgbBlue = static_cast<BYTE>(s.rgbBlue + (d.rgbBlue * keep + 127) / 255);
    d.rgbGreen = static_cast<BYTE>(s.rgbGreen + (d.rgbGreen * keep + 127) / 255);
    d.rgbRed = static_cast<BYTE>(s.rgbRed + (d.rgbRed * keep + 127) / 255);
    d.rgbReserved = static_cast<BYTE>(s.rgbReserved + (d.rgbReserved * keep + 127) / 255);
}

// The part of the target that dc lets a drawing reach, in device
// coordinates: the bitmap, narrowed by dc's clip region when that is one
// rectangle. False when dc maps or clips in a way our loop does not follow.
bool DrawableArea(HDC dc, long width, long height, RECT& area) {
    POINT origin;
    // With MM_TEXT, no world transform and both origins at 0, logical coordinates equal device
    // pixels, so Draw's x and y can index the bitmap directly.
    if (::GetMapMode(dc) != MM_TEXT || ::GetGraphicsMode(dc) != GM_COMPATIBLE) return false;
    if (!::GetViewportOrgEx(dc, &origin) || origin.x != 0 || origin.y != 0) return false;
    if (!::GetWindowOrgEx(dc, &origin) || origin.x != 0 || origin.y != 0) return false;
    area = RECT{0, 0, width, height};
    // GetClipRgn copies into a region that must already exist. It returns 0 when no clip region is
    // set, and area then stays the whole bitmap.
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    if (!clip) return false;
    bool ok = true;
    const int has = ::GetClipRgn(dc, clip);
    if (has < 0) {
        ok = false;
    } else if (has == 1) {
        RECT box;
        // An empty clip region still counts as success, with an empty area: there is simply
        // nothing to draw. A region of several rectangles is refused, which leaves the clipping to
        // GDI.
        const int kind = ::GetRgnBox(clip, &box);
        if (kind == SIMPLEREGION)
            ::IntersectRect(&area, &area, &box);
        else if (kind == NULLREGION)
            area = RECT{0, 0, 0, 0};
        else
            ok = false;
    }
    ::DeleteObject(clip);
    return ok;
}

// Whether the section's first row in memory is its top row. A negative
// height in its header says so; a positive one may not (Wine reports every
// section's height positive), so a pixel inside area is set through GDI and
// looked for in memory, then put back. Remembered per thread for the last
// section asked about.
bool RowsTopDown(HDC dc, HGDIOBJ bitmap, const DIBSECTION& section, const RECT& area) {
    // A section of one row reads the same in both directions.
    if (section.dsBmih.biHeight < 0 || section.dsBm.bmHeight < 2) return true;
    thread_local HGDIOBJ lastBitmap = nullptr;
    thread_local void* lastBits = nullptr;
    thread_local bool lastTopDown = false;
    // The bits pointer is compared too, since Windows may give a deleted bitmap's handle value to
    // a new one.
    if (bitmap == lastBitmap && section.dsBm.bmBits == lastBits) return lastTopDown;
    // area must not be empty, or this pixel would lie outside it; DrawIntoSection returns before
    // the call in that case.
    const long row = area.top, column = area.left;
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    const long stride = section.dsBm.bmWidthBytes;
    // The two places where this row can lie: in a section 100 rows high, row 10 is memory row 10
    // when top-down and memory row 89 when bottom-up.
    auto* asTop = reinterpret_cast<DWORD*>(bits + row * stride) + column;
    auto* asBottom =
        reinterpret_cast<DWORD*>(bits + (section.dsBm.bmHeight - 1 - row) * stride) + column;
    ::GdiFlush();
    const DWORD keepTop = *asTop, keepBottom = *asBottom;
    // A colour that neither place holds.
    DWORD probe = 0x000102;
    while ((probe & 0xFFFFFF) == (keepTop & 0xFFFFFF) ||
           (probe & 0xFFFFFF) == (keepBottom & 0xFFFFFF))
        probe += 0x010305;
    ::SetPixelV(dc, column, row, RGB(probe & 0xFF, (probe >> 8) & 0xFF, (probe >> 16) & 0xFF));
    ::GdiFlush();
    const bool topDown = *asTop != keepTop;
    *asTop = keepTop;
    *asBottom = keepBottom;
    lastBitmap = bitmap;
    lastBits = section.dsBm.bmBits;
    lastTopDown = topDown;
    return topDown;
}

} // namespace

// A false return comes before any pixel of the image is written, so Draw can fall back to
// AlphaBlend without blending twice.
bool CxImage::DrawIntoSection(HDC dc, long x, long y, const RECT* clip) {
    HGDIOBJ target = ::GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size, which sorts them out here.
    if (!target || ::GetObjectA(target, sizeof(section), &section) != sizeof(section)) return false;
    const BITMAPINFOHEADER& header = section.dsBmih;
    // With BI_RGB the 32-bit pixels have RGBQUAD's channel order; bit-field formats may place the
    // channels elsewhere.
    if (!section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32 || header.biCompression != BI_RGB)
        return false;
    const long width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    RECT area;
    if (!DrawableArea(dc, width, height, area)) return false;
    // Called for what it sets: m_drawBits and m_drawOpaque, used below, are valid only after it
    // succeeds.
    if (!PremultipliedBitmap()) return false;
    RECT part{x, y, x + m_width, y + m_height};
    ::IntersectRect(&part, &part, &area);
    if (clip) ::IntersectRect(&part, &part, clip);
    // Nothing visible is still a finished draw; false would send Draw on to AlphaBlend for no
    // gain.
    if (::IsRectEmpty(&part)) return true;

    // Passing part rather than the whole bitmap keeps the test pixel inside the clip region, where
    // SetPixelV can reach it.
    const bool topDown = RowsTopDown(dc, target, section, part);
    ::GdiFlush(); // GDI's own drawing into the section is done
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    const long stride = section.dsBm.bmWidthBytes;
    const long columns = part.right - part.left;
    for (long row = part.top; row < part.bottom; ++row) {
        auto* d = reinterpret_cast<RGBQUAD*>(bits + (topDown ? row : height - 1 - row) * stride) +
                  part.left;
        // Subtracting x and y turns target positions into image positions: an image drawn at x =
        // -10 has part.left = 0 and is read from its column 10.
        const RGBQUAD* s = m_drawBits + (row - y) * m_width + (part.left - x);
        if (m_drawOpaque) {
            std::memcpy(d, s, static_cast<size_t>(columns) * sizeof(RGBQUAD));
            continue;
        }
        for (long i = 0; i < columns; ++i) {
            // Both shortcuts give what BlendPixel would: at 255 nothing of the destination
            // remains, and at 0 the source channels are 0 and the destination comes out unchanged.
            const BYTE a = s[i].rgbReserved;
            if (a == 255)
                d[i] = s[i];
            else if (a != 0)
                BlendPixel(d[i], s[i]);
        }
    }
    return true;
}

bool CxImage::Draw(HDC dc, long x, long y, long cx, long cy, RECT* clip, bool smooth) {
    if (!IsValid() || !dc) return false;
    // Any negative size means the image's own, not just -1, and each direction is decided
    // separately.
    if (cx < 0) cx = m_width;
    if (cy < 0) cy = m_height;
    if (cx == m_width && cy == m_height && DrawIntoSection(dc, x, y, clip)) return true;
    HBITMAP bitmap = PremultipliedBitmap();
    if (!bitmap) return false;
    HDC source = ::CreateCompatibleDC(dc);
    // The cached bitmap must be deselected again before the function ends, since DeleteObject in
    // Changed fails on a bitmap that is still selected into a DC.
    HGDIOBJ old = ::SelectObject(source, bitmap);
    // The saved state undoes the clip below, so the caller's DC keeps its own clip region.
    const int saved = ::SaveDC(dc);
    if (clip) ::IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL ok = ::AlphaBlend(dc, x, y, cx, cy, source, 0, 0, m_width, m_height, blend);
    ::RestoreDC(dc, saved);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return ok != FALSE;
}

bool CxImage::RotateLeft(CxImage* destination) {
    // Turning in place is refused because pixels would be overwritten before they are read.
    if (!destination || destination == this) return false;
    // Brings over format code and key, drops destination's cache and selection, and leaves opaque
    // black pixels for the loop to overwrite. Width and height are swapped afterwards.
    destination->Copy(*this, false, false, false);
    destination->m_width = m_height;
    destination->m_height = m_width;
    destination->m_pixels.resize(m_pixels.size());
    // Anticlockwise: source (x, y) goes to (y, width - 1 - x).
    for (long y = 0; y < m_height; ++y)
        for (long x = 0; x < m_width; ++x)
            destination->m_pixels[static_cast<size_t>((m_width - 1 - x) * m_height + y)] =
                m_pixels[static_cast<size_t>(y * m_width + x)];
    // The alpha bytes moved along with the pixels; only the flag, which Copy cleared, has to be
    // set again.
    destination->m_alphaValid = m_alphaValid;
    return true;
}

// Works like RotateLeft with the opposite mapping. In an image 3 wide and 2 high, source (0, 0)
// goes to index 0 * 2 + (2 - 1 - 0) = 1, the right end of the new top row.
bool CxImage::RotateRight(CxImage* destination) {
    if (!destination || destination == this) return false;
    destination->Copy(*this, false, false, false);
    destination->m_width = m_height;
    destination->m_height = m_width;
    destination->m_pixels.resize(m_pixels.size());
    // Clockwise: source (x, y) goes to (height - 1 - y, x).
    for (long y = 0; y < m_height; ++y)
        for (long x = 0; x < m_width; ++x)
            destination->m_pixels[static_cast<size_t>(x * m_height + (m_height - 1 - y))] =
                m_pixels[static_cast<size_t>(y * m_width + x)];
    destination->m_alphaValid = m_alphaValid;
    return true;
}

void CxImage::Copy(const CxImage& source, bool copyPixels, bool copySelection, bool copyAlpha) {
    // Without this, a self-copy that leaves out pixels, alpha or selection would erase them.
    if (&source == this) return;
    Changed();
    m_width = source.m_width;
    m_height = source.m_height;
    m_type = source.m_type;
    m_transIndex = source.m_transIndex;
    m_transColour = source.m_transColour;
    if (copyPixels) {
        m_pixels = source.m_pixels;
    } else {
        // Even without the source's pixels the array gets its full length, since pixel access
        // relies on width * height entries.
        m_pixels.assign(source.m_pixels.size(), RGBQUAD{0, 0, 0, 255});
    }
    // A channel needs both the request and a source that has one. Otherwise the alpha bytes are
    // reset to 255, so no leftover values can return later.
    m_alphaValid = copyAlpha && source.m_alphaValid;
    if (!m_alphaValid)
        for (RGBQUAD& p : m_pixels)
            p.rgbReserved = 255;
    m_selection = copySelection ? source.m_selection : std::vector<BYTE>();
}

bool CxImage::AlphaFromTransparency() {
    if (!IsValid() || m_transIndex < 0) return false;
    for (RGBQUAD& p : m_pixels) {
        // Bytes left from a time without an alpha channel are set to opaque first; then the key
        // pixels get 0. The other order would undo the key.
        if (!m_alphaValid) p.rgbReserved = 255;
        if (IsKey(p)) p.rgbReserved = 0;
    }
    m_alphaValid = true;
    Changed();
    return true;
}

// The key colour is not converted and is compared with the grey values from then on. Calling
// AlphaFromTransparency first keeps key pixels transparent, as alpha is not touched here.
bool CxImage::GrayScale() {
    if (!IsValid()) return false;
    for (RGBQUAD& p : m_pixels) {
        const BYTE grey = Luminance(p);
        p.rgbRed = p.rgbGreen = p.rgbBlue = grey;
    }
    Changed();
    return true;
}

bool CxImage::SelectionAddAlpha(BYTE low, BYTE high) {
    if (!IsValid()) return false;
    // The first call makes a mask of zeros; later calls find the size right and keep the earlier
    // marks, so selections add up. SelectionIsValid is true afterwards even if no pixel matched.
    m_selection.resize(m_pixels.size(), 0);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        // Without an alpha channel each pixel counts as 255, so a range up to 255 selects the
        // whole image. With low above high nothing is added.
        const BYTE a = m_alphaValid ? m_pixels[i].rgbReserved : 255;
        if (a >= low && a <= high) m_selection[i] = 255;
    }
    return true;
}

bool CxImage::SelectionAddColor(RGBQUAD colour, BYTE level) {
    if (!IsValid()) return false;
    m_selection.resize(m_pixels.size(), 0);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const RGBQUAD& p = m_pixels[i];
        // The pixel's alpha plays no part, and a match overwrites whatever level the mask held
        // there.
        if (p.rgbRed == colour.rgbRed && p.rgbGreen == colour.rgbGreen &&
            p.rgbBlue == colour.rgbBlue)
            m_selection[i] = level;
    }
    return true;
}

bool CxImage::SelectionInvert() {
    // No mask is not the same as a mask of zeros: it is refused here, while a mask of zeros
    // inverts to everything selected.
    if (m_selection.empty()) return false;
    for (BYTE& s : m_selection)
        s = static_cast<BYTE>(255 - s);
    return true;
}

bool CxImage::SelectionDelete() {
    m_selection.clear();
    return true;
}

bool CxImage::SelectionToHRGN(HRGN& region) {
    // CombineRgn overwrites an existing region, so the caller makes the handle and goes on owning
    // it. The temporary one is freed here.
    if (!region) return false;
    HRGN selected = m_selection.empty() ? ::CreateRectRgn(0, 0, 0, 0)
                                        : MaskToRegion(m_selection.data(), m_width, m_height);
    if (!selected) return false;
    ::CombineRgn(region, selected, nullptr, RGN_COPY);
    ::DeleteObject(selected);
    return true;
}

// Draws the text on a bitmap of its own, then mixes its coverage into the pixels, which lets the
// image's alpha be handled separately from GDI. Returns 1 once that bitmap was made and 0
// otherwise, not a count of characters.
long CxImage::DrawStringEx(HDC dc, long x, long y, CXTEXTINFO* textInfo, bool setAlpha) {
    if (!IsValid() || !textInfo) return 0;
    HFONT font = ::CreateFontIndirectA(&textInfo->lfont);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    RECT box{0, 0, 0, 0};
    ::DrawTextA(memory, textInfo->text, -1, &box, DT_CALCRECT | DT_NOPREFIX);
    // DT_CALCRECT draws nothing and only grows box to the text's size; the same box then holds the
    // text when it is drawn.
    const long w = box.right, h = box.bottom;
    long drawn = 0;
    if (w > 0 && h > 0) {
        // White text on black: the grey level is the text's coverage.
        BITMAPINFO bi = TopDown32(w, h);
        void* bits = nullptr;
        HBITMAP canvas = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (canvas) {
            HGDIOBJ oldBitmap = ::SelectObject(memory, canvas);
            std::memset(bits, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            ::SetBkMode(memory, TRANSPARENT);
            ::SetTextColor(memory, RGB(255, 255, 255));
            ::DrawTextA(memory, textInfo->text, -1, &box,
                        DT_NOPREFIX | static_cast<UINT>(textInfo->align));
            ::GdiFlush();
            const auto* cover = static_cast<const RGBQUAD*>(bits);
            // y is the lower edge, not included: y = 30 with a height of 12 covers rows 18 to 29.
            const long top = y - h;
            const COLORREF fg = textInfo->fcolor, bg = textInfo->bcolor;
            for (long j = 0; j < h; ++j) {
                for (long i = 0; i < w; ++i) {
                    const long px = x + i, py = top + j;
                    // Text may hang over any edge of the image; only the part inside is written.
                    if (px < 0 || py < 0 || px >= m_width || py >= m_height) continue;
                    RGBQUAD& p = m_pixels[static_cast<size_t>(py * m_width + px)];
                    // The background goes in before the coverage test, so the whole box is filled
                    // and the text's soft edges blend with bcolor.
                    if (textInfo->opaque) {
                        p.rgbRed = GetRValue(bg);
                        p.rgbGreen = GetGValue(bg);
                        p.rgbBlue = GetBValue(bg);
                        if (setAlpha) p.rgbReserved = 255;
                    }
                    const RGBQUAD& c = cover[j * w + i];
                    // ClearType can give the three channels different coverage; the largest is
                    // used for all, so no colour fringes arise.
                    const unsigned a = std::max({c.rgbRed, c.rgbGreen, c.rgbBlue});
                    if (!a) continue;
                    // Full coverage gives the text colour exactly. Coverage 128 with text red 255
                    // over 100 gives (255 * 128 + 100 * 127) / 255 = 177.
                    p.rgbRed = static_cast<BYTE>((GetRValue(fg) * a + p.rgbRed * (255 - a)) / 255);
                    p.rgbGreen =
                        static_cast<BYTE>((GetGValue(fg) * a + p.rgbGreen * (255 - a)) / 255);
                    p.rgbBlue =
                        static_cast<BYTE>((GetBValue(fg) * a + p.rgbBlue * (255 - a)) / 255);
                    // Alpha is only raised: a soft edge with coverage 128 turns alpha 0 into 128
                    // but leaves 255 alone.
                    if (setAlpha)
                        p.rgbReserved = std::max<BYTE>(p.rgbReserved, static_cast<BYTE>(a));
                }
            }
            ::SelectObject(memory, oldBitmap);
            ::DeleteObject(canvas);
            drawn = 1;
        }
    }
    ::SelectObject(memory, oldFont);
    ::DeleteDC(memory);
    ::DeleteObject(font);
    Changed();
    return drawn;
}

HRGN MaskToRegion(const BYTE* mask, long width, long height) {
    // One rectangle per run of selected pixels, made into a region at once.
    std::vector<RECT> runs;
    // A null mask yields no runs and so an empty region.
    for (long y = 0; mask && y < height; ++y) {
        const BYTE* row = mask + static_cast<size_t>(y) * static_cast<size_t>(width);
        long x = 0;
        while (x < width) {
            while (x < width && !row[x])
                ++x;
            // The row 0 1 1 0 1 gives the runs 1 to 3 and 4 to 5, as a RECT leaves out its right
            // and bottom edges.
            const long start = x;
            while (x < width && row[x])
                ++x;
            // Zeros at the end of a row bring x to width with no run begun, and an empty rectangle
            // must not be added.
            if (x > start) runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    // ExtCreateRegion expects the header and the rectangles in one block, one directly after the
    // other.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, width, height};
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!runs.empty())
        std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                             reinterpret_cast<RGNDATA*>(data.data()));
}
