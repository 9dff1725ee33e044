// The network-error box, shown on the user-interface thread.
#include "GameContext.h"

#include "qtzWickbox.h"

namespace {
const char kNetworkErrorText[] = "你的网络发生错误\n,请重新进入房间!";
}

void CGameContext::ShowNetworkError() {
    if (!m_errorPending.exchange(false)) return; // shown once
    if (MyMessageBox(kNetworkErrorText, nullptr, 0, 10, nullptr) == IDOK) PostQuitMessage(0);
}
