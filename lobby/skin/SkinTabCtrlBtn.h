// CSkinTabCtrlBtn: one tab of the skinned tab strip. A tab bitmap is 50 x 27
// pixels: a left slice (0-30), a middle slice (30-40) repeated as the width
// asks, and a right slice (40-50), each drawn with the key colour left out.
//
// Threads: the user-interface thread.
#pragma once

#include "CString.h"
#include "Geometry.h"

#include <windows.h>

class CDC;
class CFont;
class CMyBitmap;

class CSkinTabCtrlBtn {
public:
    enum State { kSelected = 1, kNormal = 2 };

    CSkinTabCtrlBtn(int id, const CString& caption, const CRect& rect, CMyBitmap* selected,
                    CMyBitmap* normal, CFont* font, CFont* boldFont, COLORREF selectedText,
                    COLORREF normalText);
    virtual ~CSkinTabCtrlBtn() = default;

    int GetId() const { return m_id; }
    const CString& GetCaption() const { return m_caption; }
    void SetCaption(const CString& caption) { m_caption = caption; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool IsSelected() const { return m_state == kSelected; }
    const CRect& GetRect() const { return m_rect; }
    const CRect& GetTextRect() const { return m_textRect; }
    int GetWidth() const { return m_rect.Width(); }
    void SetRect(const CRect& rect);

    void Draw(CDC* dc);

private:
    int m_id;
    CString m_caption;
    int m_state = kNormal;
    CRect m_rect;
    CRect m_textRect;
    CMyBitmap* m_selectedBitmap;
    CMyBitmap* m_normalBitmap;
    CFont* m_font;
    CFont* m_boldFont;
    COLORREF m_colorKey = RGB(255, 0, 255);
    COLORREF m_selectedText;
    COLORREF m_normalText;
};
