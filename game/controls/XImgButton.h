// CXImgButton: the card-game client's push button. It shows one of four
// images (normal, hover, pressed, disabled), takes the shape of its normal
// image through a window region, sizes itself to that image, can carry a
// caption of several lines, and shows a tooltip. A click released inside it
// reaches the parent as the ordinary button-click command.
//
// Images come from the caller (as a rule the image table) and are never
// deleted by the button, except the grey copy it makes itself when no
// disabled image is given. The key colour of every image is magenta.
//
// The caption is drawn on the device context over the image at each paint
// (never into the image, which other buttons may share), at the place the
// kit's DrawStringEx would give it.
//
// Threads: the user-interface thread only.
#pragma once

#include "Controls.h"
#include "Dialog.h"
#include "StringArray.h"

class CxImage;

class CXImgButton : public CButton {
public:
    CXImgButton();
    ~CXImgButton() override;

    // The three images are marked transparent with magenta; without a
    // disabled image the button makes its own grey copy of the normal one.
    // The window takes the normal image's size and shape.
    void SetImages(CxImage* normal, CxImage* hover, CxImage* pressed, CxImage* disabled);
    // The same, shaped by a copy of region (none when null); the caller
    // keeps its region.
    void SetImagesWithRegion(CxImage* normal, CxImage* hover, CxImage* pressed, HRGN region,
                             CxImage* disabled);
    void EnableButton(BOOL enable);
    // x or y below 1: centred at the next paint; lineHeight below 1: each
    // line's own height. An empty text clears the caption.
    void SetCaption(const CString& text, int x, int y, int lineHeight);
    void SetToolTipText(CString text, BOOL activate);
    void SetShownImage(CxImage* image);

    // Read back by tests.
    CxImage* GetShownImage() const { return m_pShown; }
    CxImage* GetDisabledImage() const { return m_pDisabled; }
    bool OwnsDisabledImage() const { return m_ownsDisabled != 0; }
    int GetCaptionX() const { return m_captionX; }
    int GetCaptionY() const { return m_captionY; }
    int GetToolCount() const;

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void StoreImages(CxImage* normal, CxImage* hover, CxImage* pressed, CxImage* disabled);
    void ApplyRegion(HRGN region);
    void DrawCaption(CDC* dc);
    void EnsureToolTip();
    void ReleaseDisabledCopy();

    CxImage* m_pNormal = nullptr;
    CxImage* m_pHover = nullptr;
    CxImage* m_pPressed = nullptr;
    CxImage* m_pDisabled = nullptr;
    CxImage* m_pShown = nullptr;
    CToolTipCtrl m_toolTip;
    int m_enabled = 1;
    int m_handCursor = 0;
    int m_ownsDisabled = 0;
    COLORREF m_textColour = RGB(0, 0, 0);
    CString m_caption;
    CStringArray m_lines;
    int m_captionX = -1;
    int m_captionY = -1;
    int m_lineHeight = -1;
};
