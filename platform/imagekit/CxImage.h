// CxImage: one picture of the image kit, decoded by GDI+ into 32-bit pixels
// with straight (not premultiplied) alpha.
//
// Loading: CxImage(file, format) reads the file whatever its format code
// says (GDI+ recognises PNG, JPEG and BMP by their content); a file that is
// missing or unreadable gives an image without pixels (0 x 0, draws
// nothing), never an exception. PNG pictures keep their alpha channel
// (AlphaIsValid); BMP and JPEG pictures have none.
//
// Transparency: SetTransIndex(0) with SetTransColor marks a key colour;
// Draw leaves the destination untouched under key-colour pixels, and
// AlphaFromTransparency turns the key into an alpha channel.
//
// Selection: a per-pixel mask, made by the SelectionAdd calls, inverted by
// SelectionInvert, turned into a window region by SelectionToHRGN.
//
// Threads: an image is used by one thread at a time; images may be made on
// one thread and drawn on another afterwards.
#pragma once

#include "LoomimageApi.h"

#include <windows.h>

#include <vector>

enum ENUM_CXIMAGE_FORMATS {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
};

// The text record of DrawStringEx. All zero: left aligned, not opaque.
struct tagCxTextInfo {
    char text[4096];
    LOGFONTA lfont;
    COLORREF fcolor; // text colour
    long align;      // DT_LEFT, DT_CENTER or DT_RIGHT within the text's box
    BYTE opaque;     // fill the box with bcolor first
    COLORREF bcolor;
};
typedef tagCxTextInfo CXTEXTINFO;

class LOOMIMAGE_API CxImage {
public:
    // An empty image (any format code).
    explicit CxImage(DWORD imageType = CXIMAGE_FORMAT_UNKNOWN);
    // Reads the file; see the file comment for failures.
    CxImage(const char* fileName, DWORD imageType);
    ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    bool IsValid() const { return m_width > 0 && m_height > 0; }
    DWORD GetWidth() const { return static_cast<DWORD>(m_width); }
    DWORD GetHeight() const { return static_cast<DWORD>(m_height); }
    DWORD GetType() const { return m_type; }

    // Makes an image of width x height, every pixel colour (alpha 255).
    bool Create(DWORD width, DWORD height, COLORREF colour = 0);
    // Pixel access, (0, 0) top-left; outside the image: 0 / nothing.
    RGBQUAD GetPixelColor(long x, long y) const;
    BYTE AlphaGet(long x, long y) const;
    void SetPixelColor(long x, long y, RGBQUAD colour, bool setAlpha = false);

    // Draws at (x, y), stretched to cx x cy (-1: the image's own size),
    // writing only inside clip (when given); alpha blends, key-colour pixels
    // leave the destination. An image without pixels draws nothing.
    // At the image's own size into a 32-bit DIB section (a kept back buffer)
    // the pixels are blended by our own loop straight into the section's
    // bits, with the same arithmetic as AlphaBlend, and opaque pixels are
    // copied; everywhere else AlphaBlend draws.
    bool Draw(HDC dc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* clip = nullptr,
              bool smooth = false);

    // The image turned 90 degrees anticlockwise (left) or clockwise (right)
    // into destination, which takes the turned pixels, alpha and key.
    bool RotateLeft(CxImage* destination);
    bool RotateRight(CxImage* destination);

    // A change of the key drops the drawing copy, as every change of the
    // pixels or their alpha does: the next draw makes it anew.
    void SetTransIndex(long index);
    long GetTransIndex() const { return m_transIndex; }
    void SetTransColor(RGBQUAD colour);
    RGBQUAD GetTransColor() const { return m_transColour; }

    // This image becomes a copy of source: its pixels (else none), selection
    // and alpha as asked; format, key and size always.
    void Copy(const CxImage& source, bool copyPixels = true, bool copySelection = true,
              bool copyAlpha = true);
    // With a key colour set: alpha 0 for key pixels, the rest unchanged
    // (255 where there was no alpha). The image then has an alpha channel.
    bool AlphaFromTransparency();
    // Every pixel becomes its luminance 0.299 R + 0.587 G + 0.114 B; alpha stays.
    bool GrayScale();
    bool AlphaIsValid() const { return m_alphaValid; }
    void AlphaDelete();

    // Selection: adds the pixels whose alpha lies in [low, high].
    bool SelectionAddAlpha(BYTE low, BYTE high);
    // Adds the pixels of exactly that colour (level: the mask value, 0 removes).
    bool SelectionAddColor(RGBQUAD colour, BYTE level = 255);
    bool SelectionInvert();
    bool SelectionDelete();
    bool SelectionIsValid() const { return !m_selection.empty(); }
    // Sets region (an existing region handle) to the selected pixels; an
    // empty selection gives an empty region.
    bool SelectionToHRGN(HRGN& region);

    // Renders the text of textInfo into the image with its left edge at x
    // and the bottom of its line box at y, measured with textInfo's font on
    // dc. setAlpha: the drawn pixels become opaque.
    long DrawStringEx(HDC dc, long x, long y, CXTEXTINFO* textInfo, bool setAlpha = false);

    // The raw pixels, BGRA top-down rows (tests and helpers).
    const std::vector<RGBQUAD>& Pixels() const { return m_pixels; }

private:
    bool Load(const char* fileName);
    bool IsKey(const RGBQUAD& p) const;
    HBITMAP PremultipliedBitmap(); // cached until the pixels change
    // Blends into the DIB section selected into dc; false when dc is not
    // such a target (then nothing was drawn).
    bool DrawIntoSection(HDC dc, long x, long y, const RECT* clip);
    void Changed();

    long m_width = 0;
    long m_height = 0;
    DWORD m_type;
    std::vector<RGBQUAD> m_pixels; // rgbReserved: alpha (255 when there is none)
    bool m_alphaValid = false;
    long m_transIndex = -1;
    RGBQUAD m_transColour{};
    std::vector<BYTE> m_selection; // empty: no selection
    HBITMAP m_drawCache = nullptr;
    const RGBQUAD* m_drawBits = nullptr; // the cache's premultiplied pixels
    bool m_drawOpaque = false;           // every cached pixel has alpha 255
};

// A region of the pixels whose mask value is not 0 (mask: width x height,
// top-down rows). The caller owns the region; an all-zero mask gives an
// empty region.
LOOMIMAGE_API HRGN MaskToRegion(const BYTE* mask, long width, long height);
