// CDataExchange: what a dialog's DoDataExchange is asked to do (see
// Dialog.h), and DDX_Control.
#pragma once

#include "LoomframeApi.h"

#include <windows.h>

class CWnd;
class CDialog;

struct LOOMFRAME_API CDataExchange {
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

// Binds the template's control id to control (subclassing it) unless the
// control object is bound already. A missing control leaves it unbound.
LOOMFRAME_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
