// GDI wrappers, one header each:
//
//   GdiObject.h    CGdiObject: owning or borrowing a handle
//   Bitmap.h       CBitmap
//   Font.h         CFont
//   Brush.h        CBrush
//   Rgn.h          CRgn
//   DC.h           CDC: memory DCs and borrowed HDCs
//   PaintDC.h      CPaintDC
//   ClientDC.h     CClientDC
//   WindowDC.h     CWindowDC
//   SelectGuard.h  CSelectGuard: a selection undone on every path
//   SaveDCGuard.h  CSaveDCGuard: SaveDC/RestoreDC
//   BackBuffer.h   CBackBuffer: a window's off-screen picture
//   ImageList.h    CImageList: an image list of the common controls
#pragma once

#include "BackBuffer.h"
#include "Bitmap.h"
#include "Brush.h"
#include "ClientDC.h"
#include "DC.h"
#include "Font.h"
#include "ImageList.h"
#include "GdiObject.h"
#include "PaintDC.h"
#include "Rgn.h"
#include "SaveDCGuard.h"
#include "SelectGuard.h"
#include "WindowDC.h"
