/*
 * Renders the link text twice, once in each colour, as the two pictures the base window works
 * with. A press then hands the parent a heap copy of the address by posted message.
 */
#include "HyperLink2.h"

#include "GlowText.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

CHyperLink2::CHyperLink2() {
    m_usesImage = false;
}

BOOL CHyperLink2::Create(const char* text, const char* address, COLORREF normal, COLORREF hover,
                         COLORREF background, const wchar_t* family, int size, int style, int x,
                         int y, int* width, int* height, CWnd* parent) {
    m_text = text;
    m_address = address;
    // A wstring cannot be built from a null pointer, so null becomes an empty family name.
    m_family = family ? family : L"";
    m_normalColor = normal;
    m_hoverColor = hover;
    m_bkColor = background;
    const std::wstring wide = Wide(text);
    m_normal.reset(RenderTextBitmap(wide.c_str(), m_family.c_str(), size, style, normal, 1, 1));
    m_hoverPicture.reset(
        RenderTextBitmap(wide.c_str(), m_family.c_str(), size, style, hover, 1, 1));
    return CreatePictureWindow(x, y, width, height, parent);
}

void CHyperLink2::OnPress() {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The post returns before the parent handles it, so the string must outlive this call; after a
    // failed post it is still owned here.
    auto* address = new CString(m_address);
    if (!PostAddress(parent, address)) delete address;
}

BOOL CHyperLink2::PostAddress(CWnd* parent, CString* address) {
    return parent->PostMessage(kAddressMessage, 0, reinterpret_cast<LPARAM>(address));
}
