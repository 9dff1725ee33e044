/*
 * Holds one common-controls image list, which Create makes and the destructor destroys.
 */
#include "ImageList.h"

#include "Bitmap.h"
#include "DC.h"

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Refusing here keeps the held list from leaking; call DeleteImageList before creating
    // another.
    if (m_hImageList) return FALSE;
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    if (!m_hImageList || !bitmap || !bitmap->GetSafeHandle()) return -1;
    // A bitmap wider than cx adds several images: 64 pixels at cx 16 adds four, and the index
    // returned is the first one's.
    return ImageList_AddMasked(m_hImageList, *bitmap, mask);
}

int CImageList::GetImageCount() const {
    return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT point, UINT style) {
    if (!m_hImageList || !dc) return FALSE;
    return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), point.x, point.y, style);
}
