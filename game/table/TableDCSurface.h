// CTableDCSurface: the table scene's drawing surface over a memory DC (the
// window's back buffer): image-table pictures with CxImage::Draw, the desk
// background, text with DrawText and RenderMgr, dimming. One surface lives
// for one composition: it saves the DC's state, sets transparent text
// drawing with the composition's font ("宋体" 14 pixels, colour 0x00FFFF)
// and puts everything back when it goes. Every GDI object it makes is a
// scoped one of TableGdi.h.
//
// Threads: the user-interface thread.
#pragma once

#include "DC.h"
#include "SaveDCGuard.h"
#include "SelectGuard.h"
#include "TableGdi.h"
#include "TableSurface.h"

class CImageSet;
class CxImage;

class CTableDCSurface : public ITableSurface {
public:
    // images and background may be null (nothing of them is drawn).
    CTableDCSurface(CDC& dc, CImageSet* images, CxImage* background, int width, int height);

    void DrawSlot(int slot, int x, int y, const TableRect* clip) override;
    void DrawBackground(const TableRect* clip) override;
    void DrawNoticeStrip(const std::string& text, int x0, int offset) override;
    TableSize MeasureText(const TableFont& font, const std::string& text, unsigned flags,
                          int maxWidth) override;
    void DrawText(const TableFont& font, const std::string& text, const TableRect& rect,
                  uint32_t colour, unsigned flags) override;
    void RenderText(const std::string& face, int size, const std::string& text,
                    const TableRect& rect, uint32_t colour, unsigned flags) override;
    void Dim() override;

private:
    CDC& m_dc;
    CImageSet* m_images;
    CxImage* m_background;
    int m_width;
    int m_height;
    CSaveDCGuard m_saved;
    CTableFontGuard m_font;
    CSelectGuard m_fontSelection;
};
