/*
 * Draws text with GDI+ into ARGB pictures and, for glowing text, runs the pixels through
 * glow::Apply. Both text functions share Render and differ in the alpha of the cleared background:
 * 0 gives a transparent picture, 255 the opaque key colour by which the glow step tells background
 * from text. Pictures in progress sit in a unique_ptr, so an early return frees them.
 */
#include "GlowText.h"

#include "GlowPixels.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// COLORREF keeps red in its lowest byte while ARGB keeps blue there, so the channels change
// places: RGB(255, 128, 0) with alpha 255 becomes 0xFFFF8000.
uint32_t Argb(COLORREF colour, uint32_t alpha) {
    return alpha << 24 | static_cast<uint32_t>(GetRValue(colour)) << 16 |
           static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

Gdiplus::StringAlignment Alignment(int value) {
    return value == 1   ? Gdiplus::StringAlignmentCenter
           : value == 2 ? Gdiplus::StringAlignmentFar
                        : Gdiplus::StringAlignmentNear;
}

// The lines of a text as GDI+ breaks them: a line ends at "\n"; the "\r" of
// a "\r\n" is dropped, and a lone "\r" ends a line too (drawn as it is, a
// carriage return shows as a box).
std::wstring Lines(const wchar_t* text) {
    // For example "a\r\nb\rc" becomes "a\nb\nc". Looking at at[1] stays within the string, because
    // the terminating zero comes after the last character.
    std::wstring lines;
    for (const wchar_t* at = text; *at; ++at) {
        if (*at != L'\r')
            lines += *at;
        else if (at[1] != L'\n')
            lines += L'\n';
    }
    return lines;
}

// The text drawn on a new picture cleared to the key with the alpha given.
Gdiplus::Bitmap* Render(const wchar_t* rawText, const wchar_t* family, int size, int style,
                        COLORREF colour, int horizontal, int vertical, BYTE clearAlpha) {
    if (!rawText || !family) return nullptr;
    Gdiplus::FontFamily fontFamily(family);
    if (fontFamily.GetLastStatus() != Gdiplus::Ok) return nullptr;
    // UnitPixel makes size a pixel count that does not depend on the screen's resolution.
    Gdiplus::Font font(&fontFamily, static_cast<Gdiplus::REAL>(size), style, Gdiplus::UnitPixel);
    if (font.GetLastStatus() != Gdiplus::Ok) return nullptr;
    const std::wstring lines = Lines(rawText);
    const wchar_t* text = lines.c_str();
    const int length = static_cast<int>(lines.size());

    Gdiplus::RectF measured;
    {
        // Measuring needs a Graphics before the real picture's size is known, so a one-pixel
        // bitmap lends one.
        Gdiplus::Bitmap probe(1, 1, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&probe);
        graphics.MeasureString(text, length, &font, Gdiplus::PointF(0, 0), &measured);
    }
    // The cast drops the fraction and the 2 makes room for text drawn from (1, 1): a measured
    // width of 40.6 gives 42. An empty text still gives a picture of at least 2 by 2.
    const int width = static_cast<int>(measured.Width) + 2;
    const int height = static_cast<int>(measured.Height) + 2;
    Gdiplus::StringFormat format;
    format.SetAlignment(Alignment(horizontal));
    format.SetLineAlignment(Alignment(vertical));

    auto picture = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Graphics graphics(picture.get());
    // This colour must stay equal to kKey, which CreateGlowTextBitmap passes on as the background
    // to look for.
    graphics.Clear(Gdiplus::Color(clearAlpha, 255, 0, 255));
    Gdiplus::SolidBrush brush(
        Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    graphics.DrawString(text, length, &font,
                        Gdiplus::RectF(1, 1, static_cast<Gdiplus::REAL>(width - 1),
                                       static_cast<Gdiplus::REAL>(height - 1)),
                        &format, &brush);
    return picture.release();
}

} // namespace

Gdiplus::Bitmap* RenderTextBitmap(const wchar_t* text, const wchar_t* family, int size, int style,
                                  COLORREF colour, int horizontal, int vertical) {
    return Render(text, family, size, style, colour, horizontal, vertical, 0);
}

// Copies the source's pixels out, computes the glow and writes it to a new picture of the same
// size. The source is only read and stays with the caller.
Gdiplus::Bitmap* ApplyTextGlow(Gdiplus::Bitmap* source, COLORREF glowColour, COLORREF key) {
    if (!source || source->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const int width = static_cast<int>(source->GetWidth());
    const int height = static_cast<int>(source->GetHeight());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (source->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return nullptr;
    // Rows are copied one at a time because GDI+ sets the distance between them in Stride, which
    // need not be width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width],
                    static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(width) * 4);
    source->UnlockBits(&data);

    const std::vector<uint32_t> glowed =
        glow::Apply(pixels, width, height, Argb(key, 255), Argb(glowColour, 255));
    auto result = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (result->GetLastStatus() != Gdiplus::Ok) return nullptr;
    if (result->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return nullptr;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    &glowed[static_cast<size_t>(y) * width], static_cast<size_t>(width) * 4);
    result->UnlockBits(&data);
    return result.release();
}

Gdiplus::Bitmap* CreateGlowTextBitmap(const wchar_t* text, const wchar_t* family, int size,
                                      int style, COLORREF colour, COLORREF glowColour,
                                      int horizontal, int vertical) {
    // The plain picture is only an intermediate step and is freed on return; the caller gets the
    // separate one made by ApplyTextGlow.
    std::unique_ptr<Gdiplus::Bitmap> plain(
        Render(text, family, size, style, colour, horizontal, vertical, 255));
    if (!plain) return nullptr;
    return ApplyTextGlow(plain.get(), glowColour, kKey);
}
