/*
 * Makes an image list at most once and fills it from bitmap files; CreateOnce has to succeed
 * before AddBitmapFile can add anything.
 */
#include "BmpImageList.h"

#include "Bitmap.h"

BOOL CBmpImageList::CreateOnce(int cellWidth, int cellHeight) {
    if (m_created) return FALSE;
    // A failed Create leaves m_created at 0, so a later call can try again.
    if (!Create(cellWidth, cellHeight, ILC_COLOR24 | ILC_MASK, 0, 0)) return FALSE;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_created = 1;
    return TRUE;
}

int CBmpImageList::AddBitmapFile(const char* path, COLORREF mask) {
    HANDLE loaded =
        ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!loaded) return -1;
    CBitmap bitmap;
    bitmap.Attach(loaded); // deleted when it goes; the list keeps its own copy
    return Add(&bitmap, mask);
}
