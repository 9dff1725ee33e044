// CMenu: a menu handle. Owns the menu LoadMenu or CreatePopupMenu made (and
// destroys it with the object); a submenu from GetSubMenu is borrowed from
// its parent menu and lives as long as the parent object.
//
// Threads: the thread of the window the menu is shown for.
#pragma once

#include "LoomframeApi.h"
#include "Object.h"

#include <windows.h>

#include <memory>
#include <vector>

class CWnd;

class LOOMFRAME_API CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // The menu resource id of the current module's resources.
    BOOL LoadMenu(UINT id);
    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id, const char* text);
    BOOL DestroyMenu();
    // The submenu at position, borrowed (null when there is none).
    CMenu* GetSubMenu(int position);
    int GetMenuItemCount() const;
    // Shows the menu at (x, y) in screen coordinates; commands go to owner.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

private:
    bool m_owned = false;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
