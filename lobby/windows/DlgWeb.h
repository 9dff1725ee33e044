// CDlgWeb: a plain embedded web page (template 143, opening the empty white
// page of resource 106), a child of the login window's top window,
// navigated by its owner.
//
// Threads: the user-interface thread.
#pragma once

#include "DHtmlDialog.h"

class CDlgWeb : public CDHtmlDialog {
public:
    // DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER
    static const DWORD kHostFlags = 5;

    explicit CDlgWeb(CWnd* parent = nullptr);
    ~CDlgWeb() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};
