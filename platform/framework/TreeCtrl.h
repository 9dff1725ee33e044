// CTreeCtrl: a tree view control, bound to a dialog's control (borrowed) or
// made with Create (owned). Each item carries a pointer-sized item data
// value. Its notifications (TVN_xxx, NM_CUSTOMDRAW) are reflected back to
// the object (ON_NOTIFY_REFLECT) before the parent sees them.
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "CString.h"
#include "LoomframeApi.h"
#include "Wnd.h"

#include <commctrl.h>

class CImageList;

class LOOMFRAME_API CTreeCtrl : public CWnd {
public:
    ~CTreeCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The item's text and images (normal and selected) under parent, after
    // insertAfter (TVI_LAST, TVI_FIRST, TVI_SORT or an item); null on failure.
    HTREEITEM InsertItem(const char* text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // code: TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;

    // Sorts the item's children by compare(item data 1, item data 2, data).
    BOOL SortChildrenCB(HTREEITEM parent, PFNTVCOMPARE compare, LPARAM data);

    // The normal image list (TVSIL_NORMAL); the control does not take it.
    HIMAGELIST SetImageList(CImageList* list, int kind = TVSIL_NORMAL);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF GetBkColor() const;

private:
    using CWnd::Create;
};
