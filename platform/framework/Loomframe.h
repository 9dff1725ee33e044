// Loomframe: the application framework every window module stands on.
//
//   CString.h        CString (portable)
//   StringArray.h    CStringArray (portable)
//   Geometry.h       CPoint, CSize, CRect (portable; Point.h, Size.h, Rect.h)
//   WinApp.h         CWinApp, AfxGetApp and friends
//   ModuleScope.h    CModuleScope
//   CmdTarget.h      CCmdTarget
//   MessageMap.h     how a window class declares its messages
//   Wnd.h            CWnd: binding, ownership, the window procedure
//   CurrentMessage.h the message being handled, for CWnd::Default
//   Dialog.h         CDialog
//   FrameWnd.h       CFrameWnd, with View.h (CView) and ScrollView.h (CScrollView)
//   RuntimeClass.h   CRuntimeClass, DECLARE_DYNCREATE: dynamic creation
//   DataExchange.h   CDataExchange, DDX_Control
//   Gdi.h            the GDI wrappers (one header each, listed there)
//   Controls.h       the control wrappers (one header each, listed there)
//
// Layers to come grow by the same pattern: a control class per header,
// deriving from CWnd, with its own message map; a new message family is a
// thunk and an ON_ macro in MessageMap.h plus a default handler in CWnd.
#pragma once

#include "CString.h"
#include "StringArray.h"
#include "Controls.h"
#include "Dialog.h"
#include "FrameWnd.h"
#include "Gdi.h"
#include "Geometry.h"
#include "MessageMap.h"
#include "RuntimeClass.h"
#include "ScrollView.h"
#include "WinApp.h"
#include "Wnd.h"
