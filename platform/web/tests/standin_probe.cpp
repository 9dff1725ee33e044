// Makes a browser view and a Flash control and says which it could make in
// its exit code: 1 the browser, 2 the Flash control (both: 3).
#include "ControlHost.h"
#include "HtmlView.h"
#include "Loomframe.h"

int main() {
    const CLSID flash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0, 0}};
    CWnd frame;
    if (!frame.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0))
        return 100;
    CHtmlView view;
    CWnd player;
    int made = 0;
    if (view.Create(nullptr, "view", WS_CHILD, CRect(0, 0, 100, 50), &frame, 1)) made |= 1;
    if (loom::web::CreateControl(player, flash, "flash", WS_CHILD, CRect(0, 0, 100, 50), &frame, 2))
        made |= 2;
    if (!(made & 1) && view.GetSafeHwnd()) return 101; // a failed view leaves no window
    return made;
}
