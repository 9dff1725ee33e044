// Control wrappers, one header each:
//
//   Button.h       CButton
//   ToolTipCtrl.h  CToolTipCtrl
//   Static.h       CStatic
//   ComboBox.h     CComboBox
//   ListCtrl.h     CListCtrl
//   HeaderCtrl.h   CHeaderCtrl
#pragma once

#include "Button.h"
#include "ToolTipCtrl.h"
#include "Static.h"
#include "ComboBox.h"
#include "ListCtrl.h"
#include "HeaderCtrl.h"
