// CWickboxApp: the application object of qtzWickbox.dll. It holds the
// library's module state (its resources: dialog template and skin) and does
// nothing else.
#pragma once

#include "Loomframe.h"

class CWickboxApp : public CWinApp {
public:
    CWickboxApp();
    ~CWickboxApp() override;
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

extern CWickboxApp theApp;
