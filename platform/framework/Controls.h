// Control wrappers, one header each:
//
//   Button.h        CButton
//   Static.h        CStatic
//   Edit.h          CEdit
//   ComboBox.h      CComboBox
//   ListCtrl.h      CListCtrl (report view, sorting, custom draw by
//                   reflected NM_CUSTOMDRAW)
//   TreeCtrl.h      CTreeCtrl (custom draw by reflected NM_CUSTOMDRAW, image
//                   list, sorting children)
//   HeaderCtrl.h    CHeaderCtrl
//   RichEditCtrl.h  CRichEditCtrl (rich edit 2.0, OLE callback)
//   ToolTipCtrl.h   CToolTipCtrl
#pragma once

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "HeaderCtrl.h"
#include "ListCtrl.h"
#include "RichEditCtrl.h"
#include "TreeCtrl.h"
#include "Static.h"
#include "ToolTipCtrl.h"
#include "Static.h"
#include "ComboBox.h"
#include "ListCtrl.h"
#include "HeaderCtrl.h"
