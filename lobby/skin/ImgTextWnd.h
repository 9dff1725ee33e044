// CImgTextWnd: the pop-up notice's glowing static text.
//
// Threads: the user-interface thread.
#pragma once

#include "TextPictureWnd.h"

class CImgTextWnd : public CTextPictureWnd {
public:
    CImgTextWnd();
    BOOL Create(const char* text, COLORREF textColour, COLORREF glowColour, const wchar_t* family,
                int size, int style, int x, int y, int* width, int* height, CWnd* parent);

private:
    CString m_text;
    std::wstring m_family;
};
