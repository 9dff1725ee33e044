// Control wrappers, one header each:
//
//   Button.h       CButton
//   ToolTipCtrl.h  CToolTipCtrl
#pragma once

#include "Button.h"
#include "ToolTipCtrl.h"
