// The table's links beyond the game: the lobby's notice records, the ways
// out (Leave, Escape and close, back to the lobby, the direct quit),
// continuing after a result, and the result window.
#include "MarquinDlg.h"

#include "CxImage.h"
#include "Font.h"
#include "GameContext.h"
#include "GameProtocol.h"
#include "ImageSet.h"
#include "LobbyNotice.h"
#include "ReslutDlg.h"
#include "Shockwaveflash.h"
#include "SelectGuard.h"
#include "qtzWickbox.h"

#include <mmsystem.h>

#include <cstring>
#include <memory>

namespace {

const char kSelectSound[] = "qtz\\sound\\sel.wav";
const char kLeaveQuestion[] = "您确定退出本桌游戏吗？";
const char kLeaveCaption[] = "斗地主";
const UINT kLeaveBoxType = MB_YESNO | MB_ICONWARNING; // 0x34

} // namespace

bool CMarquinDlg::IsLobbyWindow(HWND window) {
    if (!window || !::IsWindow(window)) return false;
    char title[256] = "";
    ::GetWindowTextA(window, title, sizeof(title));
    return std::strcmp(title, kLobbyTitle) == 0;
}

bool CMarquinDlg::ReadNoticeFrom(HWND sender, const COPYDATASTRUCT* data, LobbyNotice* notice) {
    // Any program may send WM_COPYDATA: only whole notice records from the
    // lobby's own window are taken.
    return data && IsLobbyWindow(sender) &&
           ReadLobbyNotice(data->dwData, data->cbData, data->lpData, notice);
}

BOOL CMarquinDlg::OnCopyData(CWnd* from, COPYDATASTRUCT* data) {
    LobbyNotice notice;
    if (from && ReadNoticeFrom(from->GetSafeHwnd(), data, &notice)) TakeLobbyNotice(notice);
    return CDialog::OnCopyData(from, data);
}

void CMarquinDlg::TakeLobbyNotice(const LobbyNotice& notice) {
    CGameContext* context = GetGameContext();
    if (NoticeIsForRoom(notice.targets, context->m_roomId)) {
        if (notice.kind == 0) {
            // The tick scrolls it across the notice strip.
            m_noticeOffset = 0;
            context->m_noticeText = notice.text;
            m_noticeRepeats = notice.parameter;
            if (m_pGroupPane) CallFlash(TrundleTextRequest(notice.text, notice.parameter));
        } else if (notice.kind == 1) {
            AppendChat(notice.text + "\r\n", 0x00FF00);
        }
    }
    if (notice.kind == 2 && context->m_roomName != notice.text) {
        context->m_roomName = notice.text;
        // The next tick draws the status line again with it (dirty marks
        // made between ticks are cleared before the tick composes).
        m_logic->m_recompose = 1;
    }
}

void CMarquinDlg::ReportQuitting() {
    if (CPlayerSeat* me = m_logic->MySeat()) me->m_money = -1.0;
    m_logic->ReportToLobby();
}

void CMarquinDlg::QuitTable() {
    ReportQuitting();
    CDialog::OnCancel();
}

bool CMarquinDlg::AskToLeave() {
    if (!IsForeground()) BringToForeground();
    return MyMessageBox(kLeaveQuestion, kLeaveCaption, kLeaveBoxType, 0, nullptr) == IDYES;
}

void CMarquinDlg::SendLeaving() {
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> text(GetContextProtocol()->BuildLeaving(&length));
    if (text) GetGameContext()->Send(text.get(), length);
}

bool CMarquinDlg::QuitsAtOnce() {
    return m_logic->m_state == kStateOffline || m_link.IsFirstPacketPending();
}

void CMarquinDlg::OnLeave() {
    if (!AskToLeave()) return;
    // The server's AnswerLeave closes the table; without a server to ask,
    // it closes now.
    if (GetGameContext()->m_match || QuitsAtOnce())
        QuitTable();
    else
        SendLeaving();
}

void CMarquinDlg::OnCancel() {
    if (m_pGroupPane) {
        // Waiting for a desk: no question.
        if (QuitsAtOnce())
            QuitTable();
        else
            SendLeaving();
        return;
    }
    if (!AskToLeave()) return;
    // During a game the table leaves at once; otherwise it asks the server.
    if (GetGameContext()->m_match || m_logic->m_gameStarted == 1 || QuitsAtOnce())
        QuitTable();
    else
        SendLeaving();
}

void CMarquinDlg::PlaySelectSound() {
    if (m_logic->m_soundOn == 1) PlaySound(kSelectSound);
}

void CMarquinDlg::OnBackToLobby() {
    PlaySelectSound();
    QuitTable();
}

void CMarquinDlg::OnContinue() {
    PlaySelectSound();
    for (int id : {1002, 1003}) {
        EnableButton(id, false);
        ShowButton(id, false);
    }
    CTableLogic& t = *m_logic;
    t.m_messageHold = 0;
    InvalidateAll();
    Compose();
    t.m_resultShownTime = 0;
    t.m_sortMode = 0;
    t.StopClock();
    // The next game needs a new ReadyForPlaying.
    if (CPlayerSeat* me = t.MySeat()) me->m_ready = 0;
    CloseResultWindow();
    ShowGroupPane();
}

LRESULT CMarquinDlg::OnResultDialog(WPARAM wParam, LPARAM) {
    if (wParam)
        OnContinue();
    else
        OnBackToLobby();
    return 0;
}

void CMarquinDlg::ShowResultWindow() {
    if (m_pResult || m_pGroupPane) return;
    CTableLogic& t = *m_logic;
    m_pResult = new CReslutDlg(this);
    m_pResult->Create(CReslutDlg::kTemplateId, this);
    m_pResult->SetResult(t.FindSeatByNumber(0), t.FindSeatByNumber(1), t.FindSeatByNumber(2),
                         t.m_bombCount, t.m_resultKind);
    const int w = ImageWidth(kSlotResult), h = ImageHeight(kSlotResult);
    m_pResult->MoveWindow((ClientWidth() - w - 200) / 2, (ClientHeight() - h) / 2, w, h, TRUE);
    m_pResult->ShowWindow(SW_SHOWNOACTIVATE);
    if (!IsForeground()) BringToForeground();
}

void CMarquinDlg::CloseResultWindow() {
    if (!m_pResult) return;
    CReslutDlg* result = m_pResult;
    m_pResult = nullptr;
    if (result->GetSafeHwnd()) {
        result->ShowWindow(SW_HIDE);
        result->MoveWindow(-1000, -1000, -1000, -1000, FALSE);
        result->DestroyWindow();
    }
    delete result;
}

void CMarquinDlg::StepNotice() {
    // One step every 90 ms at most, whatever the tick does meanwhile.
    static DWORD s_lastStep = 0;
    const DWORD now = ::timeGetTime();
    if (now - s_lastStep < 90) return;
    s_lastStep = now;
    if (m_noticeRepeats <= 0) return;
    m_noticeOffset += 4;
    const std::string& text = GetGameContext()->m_noticeText;
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    int width = 0;
    if (m_pScreenDC) {
        CSelectGuard select(*m_pScreenDC, font);
        width = m_pScreenDC->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
    }
    if (m_noticeOffset > width + 269) {
        --m_noticeRepeats;
        m_noticeOffset = 0;
    }
    m_scene->m_noticeOffset = m_noticeOffset;
    AddDirtyRect({(ClientWidth() - 449) / 2, 131, (ClientWidth() - 449) / 2 + 249, 131 + 143});
}

void CMarquinDlg::DestroyLinkWindows() {
    if (CShockwaveflash* pane = m_pGroupPane) {
        m_pGroupPane = nullptr;
        if (pane->GetSafeHwnd()) pane->DestroyWindow();
        delete pane;
    }
    CloseResultWindow();
}
