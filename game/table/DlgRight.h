// CDlgRight: the table's right-hand panel, a top-level window (template 144)
// owned by the table, which keeps it beside itself. For now a bare panel:
// it shows its background picture and takes that picture's shape.
//
// Threads: the user-interface thread.
#pragma once

#include "Dialog.h"

class CxImage;

class CDlgRight : public CDialog {
public:
    static const UINT kTemplateId = 144;

    explicit CDlgRight(CWnd* parent = nullptr);
    ~CDlgRight() override;

    // The three pictures the table loads for the panel (not owned).
    void SetImages(CxImage* background, CxImage* peopleCount, CxImage* peopleCount2);

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CxImage* m_pBackground = nullptr;
    CxImage* m_pPeopleCount = nullptr;
    CxImage* m_pPeopleCount2 = nullptr;
};
