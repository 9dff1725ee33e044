/*
 * Creates the system's STATIC control through CWnd::CreateEx, without extended styles.
 */
#include "Static.h"

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(0, "STATIC", text, style, rect, parent, id);
}
