// ITableSurface: what the card table's painters draw on. The window's one
// draws into its kept back buffer (pictures of the image table, the desk
// background, text, dimming); tests record the calls instead.
//
// Positions are client pixels; rectangles have exclusive right and bottom.
// Threads: the table's user-interface thread only.
#pragma once

#include "TableView.h"

#include <cstdint>
#include <string>

// Text layout flags, the values of the Windows DrawText flags they stand for.
enum : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextEditControl = 0x2000,
};

// A font of the table: face, pixel height and weight (character set GB2312).
struct TableFont {
    std::string face;
    int height = 14;
    int weight = 400;
};

struct TableSize {
    int cx = 0;
    int cy = 0;
};

class ITableSurface {
public:
    virtual ~ITableSurface() = default;

    // The image-table slot's picture at natural size with its top-left at (x, y),
    // writing only inside clip when one is given.
    virtual void DrawSlot(int slot, int x, int y, const TableRect* clip) = 0;

    // The desk background at (0, 0), only inside clip when one is given.
    virtual void DrawBackground(const TableRect* clip) = 0;
    // The scrolling notice: text in the 249-pixel window of the strip at
    // (x0, 131), entering at its right edge and moved left by offset.
    virtual void DrawNoticeStrip(const std::string& text, int x0, int offset) = 0;

    // Text through the surface's own DrawText: the size that text takes in
    // font with flags (word breaks inside maxWidth when given), and drawing.
    virtual TableSize MeasureText(const TableFont& font, const std::string& text, unsigned flags,
                                  int maxWidth = 0) = 0;
    virtual void DrawText(const TableFont& font, const std::string& text, const TableRect& rect,
                          uint32_t colour, unsigned flags) = 0;
    // Text through the kit's renderer: face at size pixels, in rect.
    virtual void RenderText(const std::string& face, int size, const std::string& text,
                            const TableRect& rect, uint32_t colour, unsigned flags) = 0;

    // Darkens the whole composed scene: a fill of 0x0A0A0A with the scene
    // blended back at half opacity.
    virtual void Dim() = 0;
};
