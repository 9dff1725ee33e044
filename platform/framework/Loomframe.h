// Loomframe: the application framework every window module stands on.
//
//   CString.h    CString, CStringArray (portable)
//   Geometry.h   CPoint, CSize, CRect (portable)
//   WinApp.h     CWinApp, CModuleScope, AfxGetApp and friends
//   MessageMap.h how a window class declares its messages
//   Wnd.h        CWnd: binding, ownership, the window procedure
//   Dialog.h     CDialog, CDataExchange, DDX_Control
//   Gdi.h        CDC and friends, CBitmap, CFont, CBrush, CRgn, guards
//   Controls.h   CButton, CToolTipCtrl
//
// Layers to come grow by the same pattern: a control class per header,
// deriving from CWnd, with its own message map; a new message family is a
// thunk and an ON_ macro in MessageMap.h plus a default handler in CWnd.
#pragma once

#include "CString.h"
#include "Controls.h"
#include "Dialog.h"
#include "Gdi.h"
#include "Geometry.h"
#include "MessageMap.h"
#include "WinApp.h"
#include "Wnd.h"
