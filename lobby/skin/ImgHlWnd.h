// CImgHlWnd: the pop-up notice's glowing link. A press opens its address
// with the shell, only when it is a web address (http or https).
//
// Threads: the user-interface thread.
#pragma once

#include "TextPictureWnd.h"

class CImgHlWnd : public CTextPictureWnd {
public:
    BOOL Create(const char* text, const char* address, COLORREF textColour, COLORREF glowColour,
                COLORREF hoverText, COLORREF hoverGlow, const wchar_t* family, int size, int style,
                int x, int y, int* width, int* height, CWnd* parent);

protected:
    void OnPress() override;
    // The shell's "open" on a web address.
    virtual void OpenAddress(const char* address);

private:
    CString m_text;
    CString m_address;
    std::wstring m_family;
};
