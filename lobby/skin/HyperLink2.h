// CHyperLink2: the message box's text link, drawn as a picture in the
// normal colour (the hover colour while the mouse is over it) on its
// background colour. A press posts kAddressMessage (0, a new CString with
// the address) to the parent, which deletes the string.
//
// Threads: the user-interface thread.
#pragma once

#include "TextPictureWnd.h"

class CHyperLink2 : public CTextPictureWnd {
public:
    static constexpr UINT kAddressMessage = 6702;

    CHyperLink2();
    // TRUE when the window was made; FALSE without it (also when the font
    // family does not exist).
    BOOL Create(const char* text, const char* address, COLORREF normal, COLORREF hover,
                COLORREF background, const wchar_t* family, int size, int style, int x, int y,
                int* width, int* height, CWnd* parent);

protected:
    void OnPress() override;
    // Posts the address to the parent; FALSE when the post failed (the
    // string is then the caller's).
    virtual BOOL PostAddress(CWnd* parent, CString* address);

private:
    CString m_text;
    CString m_address;
    std::wstring m_family;
    COLORREF m_normalColor = RGB(0, 0, 0);
    COLORREF m_hoverColor = RGB(0, 0, 255);
};
