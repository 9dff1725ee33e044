// Makes a browser view, a Flash control and a page dialog and says which
// it could make in its exit code: 1 the view, 2 the Flash control, 4 the
// dialog.
#include "ControlHost.h"
#include "DHtmlDialog.h"
#include "HtmlView.h"
#include "Loomframe.h"

int main() {
    CWnd frame;
    if (!frame.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0))
        return 100;
    CHtmlView view;
    CWnd player;
    int made = 0;
    if (view.Create(nullptr, "view", WS_CHILD, CRect(0, 0, 100, 50), &frame, 1)) made |= 1;
    if (loom::web::CreateControl(player, loom::web::kFlashClsid, "flash", WS_CHILD,
                                 CRect(0, 0, 100, 50), &frame, 2))
        made |= 2;
    CDHtmlDialog dialog(1);
    if (dialog.Create(1, &frame)) made |= 4;
    // What failed left no window.
    if (!(made & 1) && view.GetSafeHwnd()) return 101;
    if (!(made & 2) && player.GetSafeHwnd()) return 102;
    if (!(made & 4) && dialog.GetSafeHwnd()) return 104;
    return made;
}
