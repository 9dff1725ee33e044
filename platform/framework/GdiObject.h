// CGdiObject: the base of the GDI object wrappers (CBitmap, CFont, CBrush,
// CRgn).
//
// Owning or borrowing. The object owns the handle it created (CreateXxx,
// LoadBitmap) or was given with Attach, and deletes it when it goes or takes
// another. Borrow refers to a handle someone else keeps and deletes (a stock
// object, the font a control answers to WM_GETFONT, a bitmap shared by many
// windows): the object uses it and never deletes it. Detach hands either kind
// back without deleting it. Objects are not copyable.
//
// Threads: a GDI object may be used by any thread, one at a time.
#pragma once

#include "LoomframeApi.h"
#include "Object.h"

#include <windows.h>

class LOOMFRAME_API CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // Takes ownership; lets go of a handle held before (deleting it if owned).
    BOOL Attach(HGDIOBJ handle);
    // Refers to handle without owning it; lets go of a handle held before.
    BOOL Borrow(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Deletes an owned handle, forgets a borrowed one. FALSE when the object
    // held nothing or the deletion failed.
    BOOL DeleteObject();
    // Whether the object deletes its handle.
    bool IsOwner() const { return m_hObject && m_owned; }
    int GetObject(int size, void* buffer) const;

private:
    bool m_owned = false;
};
