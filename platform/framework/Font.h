// CFont: a font handle. Owns what CreateFont, CreateFontIndirect and Attach
// give it; borrows what Borrow gives it, e.g. a control's font:
//
//   CFont font;
//   font.Borrow(reinterpret_cast<HFONT>(control.SendMessage(WM_GETFONT)));
#pragma once

#include "GdiObject.h"

class LOOMFRAME_API CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName);
    BOOL CreateFontIndirect(const LOGFONTA* font);
    int GetLogFont(LOGFONTA* font) const;
};
