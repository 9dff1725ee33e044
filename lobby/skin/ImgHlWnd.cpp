/*
 * Draws the link as two glow-text pictures, one for each look, and passes them to the base window.
 * A press tests the stored address and only then calls the shell.
 */
#include "ImgHlWnd.h"

#include "GlowText.h"
#include "HyperLinkSupport.h"
#include "WebAddress.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
#include <shellapi.h>
// clang-format on

BOOL CImgHlWnd::Create(const char* text, const char* address, COLORREF textColour,
                       COLORREF glowColour, COLORREF hoverText, COLORREF hoverGlow,
                       const wchar_t* family, int size, int style, int x, int y, int* width,
                       int* height, CWnd* parent) {
    m_text = text;
    m_address = address;
    m_family = family ? family : L"";
    const std::wstring wide = Wide(text);
    m_normal.reset(CreateGlowTextBitmap(wide.c_str(), m_family.c_str(), size, style, textColour,
                                        glowColour, 0, 0));
    m_hoverPicture.reset(CreateGlowTextBitmap(wide.c_str(), m_family.c_str(), size, style,
                                              hoverText, hoverGlow, 0, 0));
    return CreatePictureWindow(x, y, width, height, parent);
}

void CImgHlWnd::OnPress() {
    // The test runs at the press, because Create stores whatever text it gets. The shell's open
    // verb also starts programs and documents, so other text must stop here and the press does
    // nothing.
    if (IsWebAddress(m_address.GetString())) OpenAddress(m_address);
}

void CImgHlWnd::OpenAddress(const char* address) {
    ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
