// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "MyVeskGameDlg.h"

#include "BoxText.h"
#include "DlgCartoon.h"
#include "WebAddress.h"
#include "DlgPopMsg.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyNoticeRecord.h"
#include "LobbyProtocol.h"
#include "MessageBoxRequest.h"
#include "MinimisedIcon.h"
#include "MyVeskGameApp.h"
#include "NLogin.h"
#include "NetEngineEx.h"
#include "NoticePlan.h"
#include "ShowMessageBox.h"
#include "StatusRecord.h"
#include "resource.h"

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// FindWindowA compares the whole title, so this must match the client's table window exactly.
const char kTableTitle[] = "Vesk斗地主";
// How long the lobby waits for the card-game client to take a record.
const UINT kClientSendTimeout = 5000;

// Dereferenced without a test, so it may be called only while the application object exists.
CMyVeskGameApp& App() {
    return *CMyVeskGameApp::Get();
}

using StoreGuard = CAutoLock<LobbyStoreLock>;

// The sender of a status record must be the card-game table's window.
bool IsTableWindow(HWND window) {
    // A sender that is null or already destroyed is refused before its title is read.
    if (!window || !::IsWindow(window)) return false;
    char title[64] = "";
    ::GetWindowTextA(window, title, sizeof(title));
    return StatusRecord::FromTable(title);
}

} // namespace

BEGIN_MESSAGE_MAP(CMyVeskGameDlg, CDialog)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_QUERYDRAGICON, &CMyVeskGameDlg::OnQueryDragIcon)
ON_WM_COPYDATA()
ON_WM_TIMER()
ON_MESSAGE(WM_SYSCOMMAND, &CMyVeskGameDlg::OnSysCommand)
ON_MESSAGE(WM_GETMINMAXINFO, &CMyVeskGameDlg::OnGetMinMaxInfo)
ON_MESSAGE(WM_LOBBY_MESSAGEBOX, &CMyVeskGameDlg::OnShowMessageBox)
ON_MESSAGE(WM_LOBBY_CLOSE_PAGE, &CMyVeskGameDlg::OnClosePage)
ON_MESSAGE(WM_LOBBY_POPUP, &CMyVeskGameDlg::OnPopupMessage)
ON_MESSAGE(WM_LOBBY_COMMAND, &CMyVeskGameDlg::OnLobbyCommand)
END_MESSAGE_MAP()

CMyVeskGameDlg::CMyVeskGameDlg() : CDialog(IDD_MAIN, nullptr) {}

CMyVeskGameDlg::~CMyVeskGameDlg() {
    CloseRoomEngine();
    DropReconnectLogin();
}

// Ends the login worker, if there is one. The member is cleared before the deletion, which may
// wait for the connection's thread, so nothing that looks at it meanwhile finds a worker being
// destroyed.
void CMyVeskGameDlg::DropReconnectLogin() {
    CNLogin* done = m_reconnectLogin;
    m_reconnectLogin = nullptr;
    if (!done) return;
    done->SetState(CNLogin::kAbandoned);
    delete done;
}

// Builds the window in an order that matters: skin, panes, starting size, first request, and only
// then the maximising that lays everything out at full size.
BOOL CMyVeskGameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    // Set before CreatePanes, whose layout reads it; otherwise the middle pane would leave a gap
    // for a right pane that is not shown.
    m_rightHidden = 1;
    m_skinWin.SetSkin(&App().m_skin);
    m_skinWin.Install(this);
    CreatePanes();
    SetWindowPos(nullptr, 0, 0, kMinWidth, kMinHeight, SWP_NOZORDER);
    SetRoundRegion();
    SendFirstRequest();
    // Until now OnSize ignored size changes. This has to precede the maximising below, or the
    // panes would keep the layout of the small window.
    m_initialised = 1;
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessage(WM_LOBBY_COMMAND, 10, 0);
    // Used as a single delay of three seconds: OnTimer kills it at its first tick and posts a
    // command.
    SetTimer(kAdvTimer, 3000);
    return TRUE;
}

void CMyVeskGameDlg::CreatePanes() {
    // The panes learn of each other before their windows are created, so the links are already
    // there during creation.
    m_mid.SetPaneSwitches(this);
    m_top.SetMid(&m_mid);
    m_left.Create(IDD_LEFT, this);
    m_mid.Create(IDD_MID, this);
    m_top.Create(IDD_TOP, this);
    m_right.Create(IDD_RIGHT, this);
    // The sizes are taken before the first layout, while the panes still have their created size;
    // LayoutPanes stretches them afterwards and relies on these values.
    CRect r;
    m_top.GetClientRect(&r);
    m_topSize = r.Size();
    m_left.GetClientRect(&r);
    m_leftSize = r.Size();
    m_right.GetClientRect(&r);
    m_rightSize = r.Size();
    m_top.ShowWindow(SW_SHOW);
    m_left.ShowWindow(SW_SHOW);
    m_mid.ShowWindow(SW_SHOW);
    m_right.ShowWindow(SW_HIDE);
    LayoutPanes();
}

// Gives the top pane the full width and the middle pane whatever the side panes leave. With a
// client area of 1000 by 700, a top height of 80, a left width of 200 and the right pane hidden,
// the middle starts at (200, 80) and measures 800 by 620; a shown right pane of 250 cuts it to
// 550.
void CMyVeskGameDlg::LayoutPanes() {
    if (!m_top.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int t = m_topSize.cy;
    const int l = m_leftHidden ? 0 : m_leftSize.cx;
    const int x = m_rightHidden ? w : w - m_rightSize.cx;
    // The moves do not repaint; the single redraw at the end covers all panes at once and spares
    // the steps in between.
    m_top.MoveWindow(0, 0, w, t, FALSE);
    if (!m_leftHidden) m_left.MoveWindow(0, t, m_leftSize.cx, h - t, FALSE);
    if (!m_rightHidden) m_right.MoveWindow(w - m_rightSize.cx, t, m_rightSize.cx, h - t, FALSE);
    m_mid.MoveWindow(l, t, x - l, h - t, FALSE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The result tells whether anything changed: 1 after hiding, 0 when the pane was hidden already
// and no layout was needed. The three methods below follow the same rule.
int CMyVeskGameDlg::HideLeftPane() {
    if (m_leftHidden) return 0;
    m_leftHidden = 1;
    m_left.ShowWindow(SW_HIDE);
    LayoutPanes();
    return 1;
}

int CMyVeskGameDlg::ShowLeftPane() {
    if (!m_leftHidden) return 0;
    m_leftHidden = 0;
    m_left.ShowWindow(SW_SHOW);
    LayoutPanes();
    return 1;
}

int CMyVeskGameDlg::HideRightPane() {
    if (m_rightHidden) return 0;
    m_rightHidden = 1;
    m_right.ShowWindow(SW_HIDE);
    LayoutPanes();
    return 1;
}

int CMyVeskGameDlg::ShowRightPane() {
    if (!m_rightHidden) return 0;
    m_rightHidden = 0;
    m_right.ShowWindow(SW_SHOW);
    LayoutPanes();
    return 1;
}

bool CMyVeskGameDlg::CanSwitchRoom(int tabId) {
    // Only the room page is held back, and only while a game client runs; any other tab may go at
    // any time.
    return tabId != m_roomPageId || !App().IsGameClientRunning();
}

void CMyVeskGameDlg::SetRoundRegion() {
    CRect window;
    GetWindowRect(&window);
    // The region counts from the window's own corner, so only the size of the screen rectangle is
    // used. The right and bottom edges are exclusive, hence the added 1. Once set, the region
    // belongs to the system and must not be deleted here.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, 9, 9), TRUE);
}

void CMyVeskGameDlg::SendRoomListRequest() {
    CLobbyData* store = CLobbyData::Instance();
    unsigned length = 0;
    // Without a protocol object there is no request to send, yet the request time below is still
    // renewed.
    std::unique_ptr<unsigned char[]> request(
        store->Protocol() ? store->Protocol()->BuildRequestRoomList(store->m_userName, &length)
                          : nullptr);
    if (request) {
        // Kept so that ReconnectStep can recognise this same request among the held ones.
        m_roomListText.assign(reinterpret_cast<const char*>(request.get()), length);
        store->SendRequestOnLobby(request.get(), length, ::GetTickCount());
    }
    store->SetRequestTime();
}

void CMyVeskGameDlg::SendFirstRequest() {
    SendRoomListRequest();
    // Starts the pump: every 50 ms OnTimer takes at most one lobby message and one room message
    // from the store.
    SetTimer(kPumpTimer, 50);
}

// ---- timers and reconnection ------------------------------------------------

void CMyVeskGameDlg::OnTimer(UINT_PTR id) {
    if (id == kPumpTimer) {
        // A box shown while a message is handled runs its own message loop, and ticks arrive there
        // too. Without this return a second message would be handled in the middle of the first.
        if (m_dispatching) return;
        try {
            CLobbyData* store = CLobbyData::Instance();
            // While this is set, lobby messages stay in their queue and each tick only moves the
            // new login forward.
            if (m_reconnecting) {
                ReconnectStep();
            } else {
                CNetEngineEx* engine = store->NetEngine();
                // A server that owes an answer and has sent nothing at all
                // for the answer wait is lost as surely as a closed
                // connection.
                if (engine && engine->m_alive &&
                    engine->m_answerWatch.Overdue(::GetTickCount(), App().m_config.answerWait))
                    engine->m_alive = 0;
                if (engine && engine->m_alive) {
                    if (!m_reconnectLogin) DispatchLobbyMessage(store->PopMessage());
                } else {
                    // Set before the login starts, so the next tick goes to ReconnectStep and does
                    // not report the loss a second time.
                    m_reconnecting = 1;
                    // Nothing more goes to the lobby server before the new
                    // login: what the player asks meanwhile waits for it.
                    store->HoldLobbyRequests();
                    // Queued and closing by itself after 5 seconds, so reconnecting does not wait
                    // for the player.
                    App().PostMessageBox("检测到和服务器断开连接，正在尝试重连!", "错误", 0, 1, 5,
                                         0);
                    StartReconnect();
                }
            }
            // The room's own connection goes on while the lobby's is made
            // again: its seat answers, desk changes and chat are handled.
            if (GetSafeHwnd()) DispatchLobbyMessage(store->PopRoomMessage());
        } catch (...) {
        }
        return;
    }
    if (id == kRoomRetryTimer) {
        // A Windows timer repeats until it is killed, so this one and the two below end themselves
        // at their first tick.
        KillTimer(kRoomRetryTimer);
        m_roomRetryWaiting = false;
        SendMessage(WM_LOBBY_COMMAND, 2, 0);
        return;
    }
    if (id == kPageTimer) {
        KillTimer(kPageTimer);
        RefreshMainPage();
        return;
    }
    if (id == kAdvTimer) {
        KillTimer(kAdvTimer);
        // Posted, not sent, so the command runs after this handler has returned.
        PostMessage(WM_LOBBY_COMMAND, 14, 0);
    }
}

// Replaces worker and connection together: the old worker goes first, then the connection is
// reset, and only then does the new worker begin. The start time is what ReconnectStep measures
// its wait against.
void CMyVeskGameDlg::StartReconnect() {
    // A login worker is never deleted, and the connection never reset, under
    // the store lock: both wait for the connection's thread, which may be
    // waiting for that lock.
    if (m_reconnectLogin) {
        m_reconnectLogin->SignalEvent();
        delete m_reconnectLogin;
        m_reconnectLogin = nullptr;
    }
    m_reconnectLogin = new CNLogin;
    CLobbyData::Instance()->ResetNetEngine();
    m_reconnectLogin->Begin(0);
    m_reconnectStart = ::GetTickCount();
}

void CMyVeskGameDlg::ReconnectStep() {
    // No worker while reconnecting is still set: the update box below is open and its loop
    // delivers ticks, which have nothing to do.
    if (!m_reconnectLogin) return;
    m_reconnectLogin->PollReply();
    const int state = m_reconnectLogin->GetState();
    if (state == CNLogin::kLoggedIn) {
        DropReconnectLogin();
        // Logged in: the tree first, then what was asked meanwhile (of the
        // room entries, only the room asked for last).
        CLobbyData* store = CLobbyData::Instance();
        const std::vector<std::string> held = store->TakeHeldRequests();
        SendRoomListRequest();
        // The call above has just refreshed m_roomListText, so a held copy of the room list
        // request is left out instead of being sent twice.
        for (const std::string& request : held)
            if (request != m_roomListText)
                store->SendRequestOnLobby(reinterpret_cast<const unsigned char*>(request.data()),
                                          static_cast<unsigned>(request.size()), ::GetTickCount());
        // Cleared after the held requests have gone out; from the next tick on, lobby messages are
        // dispatched again.
        m_reconnecting = 0;
        CLobbyData::Instance()->m_reconnected = 1;
        App().PostMessageBox("连接服务器成功", "提示", 0, 1, 5, 0);
    } else if (state == CNLogin::kNewVersion) {
        // The server now refuses this client's version: as at the first
        // login, the player is told, the updater starts and the lobby ends.
        // The worker goes first, so no tick inside the box comes here again.
        DropReconnectLogin();
        App().UpdateOldClient();
        // Ends the main window's modal loop, and with it InitInstance and the lobby.
        EndDialog(IDCANCEL);
    } else if (::GetTickCount() - m_reconnectStart > kReconnectWait) {
        // Failed, still trying, or never started (its thread did not run):
        // a new worker on a new connection.
        StartReconnect();
    }
}

// ---- the dispatcher ---------------------------------------------------------

void CMyVeskGameDlg::DispatchLobbyMessage(CMessage* received) {
    // Null means the queue was empty, the usual case for a tick.
    if (!received) return;
    // Owns the message from here on, so it is freed on every way out. Handlers that get the
    // pointer itself may take it over; those that get message.get() only borrow it.
    std::unique_ptr<CMessage> message(received);
    m_dispatching = true;
    try {
        CLobbyData* store = CLobbyData::Instance();
        switch (message->type) {
        case LOBBY_MSG_LOGIN_FAILED:
            App().ModalMessageBox("密码验证错误，可能该帐号已在别处登陆，请重新登陆大厅！", "错误",
                                  0);
            DestroyWindow();
            break;
        case LOBBY_MSG_PLAYER_KICK: {
            auto* kick = static_cast<CPlayerKickMsg*>(message.get());
            App().ModalMessageBox(kick->reason.c_str(), "提示", 0);
            // The flags are texts and compared exactly, so "true" would not count. Closing wins
            // when both are set.
            if (kick->close == "True") {
                DestroyWindow();
            } else if (kick->recontect == "True") {
                // Marks the connection as lost, so the next tick starts the same reconnection as
                // after a real break.
                if (CNetEngineEx* engine = store->NetEngine()) engine->m_alive = 0;
            }
            break;
        }
        case LOBBY_MSG_VALIDATE_FAIL: {
            std::string reason;
            {
                // Copied under the lock and shown after its release: the box stays open as long as
                // the player likes, and other threads must not wait that long for the store.
                StoreGuard guard(&store->m_lock);
                reason = static_cast<CValidateFailMsg*>(message.get())->reason;
            }
            CloseRoomEngine();
            App().ModalMessageBox(reason.c_str(), "提示", 0);
            EndDialog(IDCANCEL);
            break;
        }
        case LOBBY_MSG_NOTICE:
            HandleNotice(message.get());
            break;
        case LOBBY_MSG_START_GAME:
        case LOBBY_MSG_REJECT_START:
        case LOBBY_MSG_GAME_INFO:
        case LOBBY_MSG_ADD_GAME:
        case LOBBY_MSG_REMOVE_GAME:
        case LOBBY_MSG_ADD_ROOM:
        case LOBBY_MSG_REMOVE_ROOM:
        case LOBBY_MSG_PLAYER_COUNT:
            DispatchRoomMessage(message.get());
            break;
        case LOBBY_MSG_CHAT:
        case LOBBY_MSG_ROOM_PLAYER_LIST:
        case LOBBY_MSG_ROOM_PLAYER_REF:
        case LOBBY_MSG_ROOM_PLAYER_LEAVE:
            PassToRightPane(message);
            break;
        case LOBBY_MSG_MONEY_NOT_ENOUGH: {
            std::string text, address;
            {
                StoreGuard guard(&store->m_lock);
                auto* money = static_cast<CMoneyIsNotEnoughMsg*>(message.get());
                text = money->text;
                address = money->address;
            }
            // The address comes from the server, and ShellExecuteA would open files and programs
            // as well, so only a web address is passed on, and only after OK.
            if (App().ModalMessageBox(text.c_str(), "提示信息", 1) == IDOK && IsWebAddress(address))
                ::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            break;
        }
        case LOBBY_MSG_DESK_INFO:
        case LOBBY_MSG_PLAYER_CHANGE:
        case LOBBY_MSG_ENTER_DESK_AK:
        case LOBBY_MSG_PLAYER_STATE:
        case LOBBY_MSG_GAME_START:
        case LOBBY_MSG_GAME_OVER:
            HandleRoomPageMessage(message);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    // Reached after an exception too, because the catch above swallows it; if the flag stayed set,
    // OnTimer would turn away every later tick.
    m_dispatching = false;
}

void CMyVeskGameDlg::HandleNotice(CMessage* received) {
    CLobbyData* store = CLobbyData::Instance();
    // The plan and the body are taken under the store lock, and everything shown or sent happens
    // after its release.
    NoticePlan plan;
    std::string body;
    {
        StoreGuard guard(&store->m_lock);
        auto* notice = static_cast<CNoticeMsg*>(received);
        plan = NoticePlan::ForNotice(notice->style, notice->extra);
        body = notice->body;
    }
    switch (plan.action) {
    case NoticePlan::kPopup: {
        // Goes to OnPopupMessage, which frees it; when posting fails it is freed here.
        auto* request = new PopupRequest;
        request->text = body;
        request->caption = "Vesk系统消息";
        request->displayTime = plan.displayTime;
        request->style = plan.popupStyle;
        if (!PostMessage(WM_LOBBY_POPUP, 1, reinterpret_cast<LPARAM>(request))) delete request;
        break;
    }
    case NoticePlan::kSendToClient:
        SendToGameClient(body, plan.targets, plan.recordKind, plan.parameter);
        break;
    case NoticePlan::kBox:
        App().PostMessageBox(body.c_str(), "公告信息", 0, 0, 0, 0);
        break;
    case NoticePlan::kNothing:
        break;
    }
}

void CMyVeskGameDlg::SendToGameClient(const std::string& text, const std::string& targets, int kind,
                                      int parameter) {
    HWND table = ::FindWindowA(nullptr, kTableTitle);
    // With no table window open the notice is dropped, not kept for later.
    if (!table) return;
    LobbyNoticeRecord record;
    FillNoticeRecord(record, text, targets, kind, parameter);
    // The receiver may read the record only during the call, so it can live on this stack, but it
    // has to be sent and could not be posted.
    COPYDATASTRUCT data{0, sizeof(record), &record};
    DWORD_PTR result = 0;
    // A client that hangs must not hang the lobby.
    ::SendMessageTimeoutA(table, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                          kClientSendTimeout, &result);
}

void CMyVeskGameDlg::CloseRoomEngine() {
    // Taken out under the store lock, closed and deleted outside it. No
    // window keeps a copy: the room page and its view reach the connection
    // through the store under its lock.
    CLobbyData::Instance()->CloseRoomEngine();
}

// ---- the client's status records --------------------------------------------

BOOL CMyVeskGameDlg::OnCopyData(CWnd* sender, COPYDATASTRUCT* data) {
    // A developer's lobby leaves the records to the default handling and takes no values from
    // them.
    if (App().m_developer || !data) return CDialog::OnCopyData(sender, data);
    StatusRecord record;
    // Only whole records from the card-game table's window count.
    if (!IsTableWindow(sender ? sender->GetSafeHwnd() : nullptr) ||
        !record.Read(data->lpData, data->cbData))
        return CDialog::OnCopyData(sender, data);
    CLobbyData* store = CLobbyData::Instance();
    bool changed = false;
    {
        StoreGuard guard(&store->m_lock);
        // Money and the extra value change under the lock; the left pane is redrawn after it, and
        // only when something really changed.
        changed = record.ApplyTo(static_cast<unsigned long>(data->dwData), store->m_userName,
                                 store->m_money, store->m_extra);
    }
    if (changed) m_left.RedrawUserValues();
    // Depends on the record's number alone, whether or not a value changed.
    if (data->dwData == 1) OnClientStarted();
    return CDialog::OnCopyData(sender, data);
}

// ---- window messages --------------------------------------------------------

LRESULT CMyVeskGameDlg::OnShowMessageBox(WPARAM wParam, LPARAM lParam) {
    // Owned at once, so the record is freed even when wParam is not 0 and no box is shown.
    std::unique_ptr<MessageBoxRequest> request(reinterpret_cast<MessageBoxRequest*>(lParam));
    if (wParam == 0 && request)
        ShowMessageBox(request->text, request->caption, request->style, request->countdownMode,
                       request->countdownSeconds, request->linkMode);
    // The box has been closed by now, and the window may have gone with it, hence the handle test.
    // A room box text that waited meanwhile is posted next, which keeps these boxes to one at a
    // time.
    if (request && request->roomBox && GetSafeHwnd()) {
        m_roomBoxUp = false;
        if (!m_roomBoxNext.empty()) {
            // Copied before the member is cleared, since the pointer handed to PostRoomBox must
            // still lead to the text.
            const std::string next = m_roomBoxNext;
            m_roomBoxNext.clear();
            PostRoomBox(next.c_str(), m_roomBoxNextCountdown);
        }
    }
    return 0;
}

LRESULT CMyVeskGameDlg::OnPopupMessage(WPARAM wParam, LPARAM lParam) {
    // 1 shows the popup described by a heap record, 0 removes the one whose number is in lParam.
    if (wParam == 1) {
        std::unique_ptr<PopupRequest> request(reinterpret_cast<PopupRequest*>(lParam));
        if (request)
            ShowPopup(request->text, request->caption, request->displayTime, request->style);
    } else if (wParam == 0) {
        m_popups.Remove(static_cast<int>(lParam));
    }
    return 0;
}

void CMyVeskGameDlg::ShowPopup(const char* text, const char* caption, int displayTime, int style) {
    m_popups.Add(text, caption, displayTime, m_hWnd, style);
}

LRESULT CMyVeskGameDlg::OnClosePage(WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) m_mid.ClosePage(static_cast<int>(lParam));
    return 0;
}

void CMyVeskGameDlg::OnClose() {
    if (App().ModalMessageBox("    是否要退出游戏大厅?", "提示", 1) == IDOK) CDialog::OnClose();
}

LRESULT CMyVeskGameDlg::OnSysCommand(WPARAM wParam, LPARAM lParam) {
    // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
    // counts as SC_CLOSE, 0xF060. This way of closing destroys the window directly, without the
    // question in OnClose.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        DestroyWindow();
        return 0;
    }
    (void)lParam;
    return Default();
}

void CMyVeskGameDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // Sizes that arrive while the window is being built are skipped; the panes may not exist yet.
    if (!m_initialised) return;
    LayoutPanes();
    // A region keeps the size it was made with, so it is renewed each time or it would clip the
    // enlarged window.
    SetRoundRegion();
}

BOOL CMyVeskGameDlg::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, so it is not filled before each paint, which would
    // flicker.
    return TRUE;
}

void CMyVeskGameDlg::OnPaint() {
    // The icon is tried first; only when it was not drawn does the dialog paint itself.
    if (!minimisedicon::Paint(m_hWnd, m_icon)) CDialog::OnPaint();
}

LRESULT CMyVeskGameDlg::OnQueryDragIcon(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_icon);
}

LRESULT CMyVeskGameDlg::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // The same smallest size that OnInitDialog gives the window, here as the limit for dragging
    // its border.
    info->ptMinTrackSize.x = kMinWidth;
    info->ptMinTrackSize.y = kMinHeight;
    return 0;
}
