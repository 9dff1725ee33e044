// CImageList: an image list of the common controls (tree and list icons).
// Owns the list it created and destroys it when it goes.
//
// Threads: the thread that uses the list's controls.
#pragma once

#include "LoomframeApi.h"
#include "Object.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

class CBitmap;
class CDC;

class LOOMFRAME_API CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // A new list of cx x cy images (ILC_ flags); FALSE when one is held
    // already or the system refuses.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Adds the bitmap with every pixel of mask transparent; the list copies
    // the pixels. Returns the new image's index, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const;
    BOOL Draw(CDC* dc, int image, POINT point, UINT style);
};
