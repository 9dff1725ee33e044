// A program for the crash-dump test: a framework window whose message
// handler raises a structured exception, with the client's crash filter
// installed. It never returns normally.
#include "CrashDump.h"
#include "MessageMap.h"
#include "Wnd.h"

namespace {

const UINT kFail = WM_USER + 1;

class CFailingWnd : public CWnd {
protected:
    LRESULT OnFail(WPARAM, LPARAM) {
        ::RaiseException(0xE0C0FFEE, 0, 0, nullptr);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CFailingWnd, CWnd)
    ON_MESSAGE(kFail, &CFailingWnd::OnFail)
END_MESSAGE_MAP()
// clang-format on

} // namespace

int main() {
    ::SetUnhandledExceptionFilter(&WriteCrashDump);
    CFailingWnd window;
    if (!window.CreateEx(0, nullptr, "crash probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0))
        return 2;
    window.PostMessage(kFail);
    MSG msg;
    for (;;) {
        if (!loom::PumpOneMessage(msg)) ::WaitMessage();
        if (msg.message == WM_QUIT) break;
    }
    return 3;
}
