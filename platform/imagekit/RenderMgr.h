// Loomimage: the image kit: RenderMgr, the drawing calls the message box and
// the card table share, and the picture class CxImage (CxImage.h).
//
// RenderMgr draws bitmaps and text into a CDC with plain GDI (BitBlt,
// TransparentBlt, AlphaBlend, DrawText). All calls are static; a RenderMgr
// object may be made around a drawing sequence and has no effect.
//
// Source rectangles: the int arguments after the position are a source
// offset and size within the bitmap; a width or height of 0 means "to the
// bitmap's edge", so all zeros draw the whole bitmap, unscaled.
//
// Threads: any thread that owns the DC; no shared state.
#pragma once

#include "CString.h"
#include "Gdi.h"
#include "Geometry.h"
#include "LoomimageApi.h"

#include <string>

class LOOMIMAGE_API RenderMgr {
public:
    RenderMgr() = default;
    ~RenderMgr() = default;

    // Copies the bitmap (or its part srcX, srcY, width, height) to (x, y)
    // with the raster operation rop.
    static void DrawCBitmapToDC(CDC* dc, CBitmap* bitmap, int x, int y, int srcX, int srcY,
                                int width, int height, unsigned long rop);

    // Draws the bitmap's part (srcX, srcY, srcWidth, srcHeight) at (x, y),
    // stretched to destWidth x destHeight (0: the source size); pixels of
    // maskColour leave the destination unchanged.
    static void DrawCBitmapToDCWithColorMask(CDC* dc, CBitmap* bitmap, unsigned long maskColour,
                                             int x, int y, int srcX, int srcY, int srcWidth,
                                             int srcHeight, int destWidth, int destHeight);

    // Blends width x height pixels from (srcX, srcY) of the bitmap onto
    // (x, y) with constant opacity alpha / 255 (0 leaves the destination,
    // 255 copies). width or height 0: to the bitmap's edge.
    static void DrawAlphaCBitmapToDC(CDC* dc, CBitmap* bitmap, int x, int y, int width, int height,
                                     int srcX, int srcY, unsigned char alpha);

    // Draws text in rect with a font of that face, size pixels high
    // (character height), character set GB2312, in colour, laid out by the
    // DT_ flags in format, over the existing background.
    static void DrawTextToDC(CDC* dc, std::string face, int size, std::string text, CRect& rect,
                             unsigned long colour, unsigned format);
};
