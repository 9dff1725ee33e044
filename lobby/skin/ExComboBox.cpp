/*
 * Tells the parent of Enter by posting, so its handler runs after this call returns.
 */
#include "ExComboBox.h"

BOOL CExComboBox::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        if (CWnd* parent = GetParent()) parent->PostMessage(kEnterMessage, 0, 0);
    return CComboBox::PreTranslateMessage(msg);
}
