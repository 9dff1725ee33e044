// The match mode's group pane: the Flash movie that covers the table while
// the player waits for a desk, the calls made of it and its commands.
#include "MarquinDlg.h"

#include "GameContext.h"
#include "LobbyNotice.h"
#include "Shockwaveflash.h"
#include "SoundFile.h"

#include <memory>
#include <vector>

namespace {

const UINT kGroupPaneId = 1054;

// The process's current directory, however long.
std::string CurrentDirectory() {
    std::vector<char> buffer(255);
    DWORD needed = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (needed >= buffer.size()) {
        buffer.resize(needed + 1);
        needed = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    return std::string(buffer.data(), needed < buffer.size() ? needed : 0);
}

bool InMatchMode() {
    CGameContext* context = GetGameContext();
    return context->m_vip == 0 && context->m_match != 0;
}

} // namespace

bool CMarquinDlg::IsGroupPaneShown() {
    return m_pGroupPane != nullptr;
}

bool CMarquinDlg::IsGroupPaneWindow(HWND window) const {
    HWND pane = m_pGroupPane ? m_pGroupPane->GetSafeHwnd() : nullptr;
    return pane && window && (window == pane || ::IsChild(pane, window));
}

void CMarquinDlg::ShowGroupPane() {
    if (!InMatchMode()) return;
    CloseResultWindow();
    CRect client;
    GetClientRect(&client);
    if (!m_pGroupPane) {
        std::unique_ptr<CShockwaveflash> pane(
            static_cast<CShockwaveflash*>(RUNTIME_CLASS(CShockwaveflash)->CreateObject()));
        if (!pane ||
            !pane->Create("FLASH", "flash", WS_CHILD | WS_VISIBLE, client, this, kGroupPaneId)) {
            // No player: the table goes on without the pane, as at a desk
            // outside a match.
            ShowSoundPair();
            return;
        }
        m_pGroupPane = pane.release();
        const std::string movie = CurrentDirectory() + "\\qtz\\flash\\group.swf";
        try {
            m_pGroupPane->SetMovie(movie.c_str());
        } catch (const COleDispatchException&) {
            // A movie that cannot be had leaves the pane empty.
        }
    } else {
        m_pGroupPane->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    }
    if (m_noticeRepeats > 0)
        CallFlash(TrundleTextRequest(GetGameContext()->m_noticeText, m_noticeRepeats));
    try {
        m_pGroupPane->Play();
        m_pGroupPane->SetMenu(FALSE);
    } catch (const COleDispatchException&) {
    }
    m_pGroupPane->ShowWindow(SW_SHOW);
    for (int id : {1039, 1016, 1047, 1058, 1057, 1061, 1062}) {
        EnableButton(id, false);
        ShowButton(id, false);
    }
    // While the pane is up the table composes nothing.
    Invalidate(FALSE);
}

void CMarquinDlg::CloseGroupPane() {
    if (CShockwaveflash* pane = m_pGroupPane) {
        try {
            pane->Stop();
        } catch (const COleDispatchException&) {
        }
        pane->ShowWindow(SW_HIDE);
        pane->MoveWindow(-1000, -1000, 0, 0, FALSE);
        m_pGroupPane = nullptr;
        pane->DestroyWindow();
        delete pane;
    }
    ShowSoundPair();
    for (int id : {1057, 1061, 1062}) {
        EnableButton(id, true);
        ShowButton(id, true);
    }
    InvalidateAll();
    Compose();
    if (!IsForeground()) BringToForeground();
}

void CMarquinDlg::CallFlash(const std::string& request) {
    if (!m_pGroupPane) return;
    try {
        m_pGroupPane->CallFunction(request.c_str());
    } catch (const COleDispatchException&) {
        // The movie's answer is not used; a failed call changes nothing.
    }
}

void CMarquinDlg::SetGroupCount(int playerCount) {
    m_groupCount = playerCount;
    CallFlash(SetTextRequest(playerCount, (ClientWidth() - 200) / 2 - 96, ClientHeight() - 200));
}

void CMarquinDlg::OnFlashCommand(const char* command, const char* argument) {
    const std::string c = command ? command : "", a = argument ? argument : "";
    if (c == "return") {
        PlaySelectSound();
        if (m_logic->m_state != kStateOffline && !m_link.IsFirstPacketPending()) {
            SendLeaving();
        } else {
            ReportQuitting();
            CDialog::OnCancel();
        }
    } else if (c == "press" && a == "press") {
        // The movie drags the whole table.
        POINT p;
        ::GetCursorPos(&p);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    }
}
