/*
 * Owns a loaded or created menu and hands out borrowed wrappers for its submenus. Loading or
 * creating first goes through DestroyMenu, so a failure leaves the object empty.
 */
#include "Menu.h"

#include "WinApp.h"
#include "Wnd.h"

CMenu::~CMenu() {
    DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id) {
    DestroyMenu();
    m_hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    m_owned = m_hMenu != nullptr;
    return m_hMenu != nullptr;
}

BOOL CMenu::CreatePopupMenu() {
    DestroyMenu();
    m_hMenu = ::CreatePopupMenu();
    m_owned = m_hMenu != nullptr;
    return m_hMenu != nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    return m_hMenu && ::AppendMenuA(m_hMenu, flags, id, text);
}

BOOL CMenu::DestroyMenu() {
    // The submenu wrappers go first, since their handles die with the parent; pointers from
    // GetSubMenu are invalid afterwards.
    m_subMenus.clear();
    if (!m_hMenu) return FALSE;
    BOOL done = TRUE;
    if (m_owned) done = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return done;
}

CMenu* CMenu::GetSubMenu(int position) {
    HMENU sub = m_hMenu ? ::GetSubMenu(m_hMenu, position) : nullptr;
    if (!sub) return nullptr;
    // Asking again for the same submenu returns the same wrapper. Each one is allocated
    // separately, so earlier pointers survive growth of the vector.
    for (auto& known : m_subMenus)
        if (known->m_hMenu == sub) return known.get();
    m_subMenus.push_back(std::make_unique<CMenu>());
    m_subMenus.back()->m_hMenu = sub; // borrowed: the parent destroys it
    return m_subMenus.back().get();
}

int CMenu::GetMenuItemCount() const {
    return m_hMenu ? ::GetMenuItemCount(m_hMenu) : -1;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    if (!m_hMenu || !owner) return FALSE;
    // With TPM_RETURNCMD in flags the result is the chosen command id, or 0 for none.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->GetSafeHwnd(), nullptr);
}
