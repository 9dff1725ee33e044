/*
 * Renders one glow-text picture and gives it to the base window, with the base's interactive and
 * self-erasing switches turned off before a window can exist.
 */
#include "ImgTextWnd.h"

#include "GlowText.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

CImgTextWnd::CImgTextWnd() {
    m_interactive = false;
    m_erasesItself = false;
}

BOOL CImgTextWnd::Create(const char* text, COLORREF textColour, COLORREF glowColour,
                         const wchar_t* family, int size, int style, int x, int y, int* width,
                         int* height, CWnd* parent) {
    m_text = text;
    m_family = family ? family : L"";
    const std::wstring wide = Wide(text);
    // Just the normal picture is made; this class sets no hover picture.
    m_normal.reset(CreateGlowTextBitmap(wide.c_str(), m_family.c_str(), size, style, textColour,
                                        glowColour, 0, 0));
    return CreatePictureWindow(x, y, width, height, parent);
}
