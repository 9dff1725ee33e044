// CSkinHeaderCtrl: the column header of a CSkinListCtrl, drawn from three
// images (background, divider, end piece) and as high as the background.
// Columns cannot be resized.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "HeaderCtrl.h"

class CxImage;

class CSkinHeaderCtrl : public CHeaderCtrl {
public:
    CSkinHeaderCtrl();
    ~CSkinHeaderCtrl() override;

    void SetImages(CxImage* background, CxImage* divider, CxImage* end);
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CxImage* m_pBackground = nullptr;
    CxImage* m_pDivider = nullptr;
    CxImage* m_pEnd = nullptr;
    COLORREF m_textColour = 0;
    CBackBuffer m_back;
};
