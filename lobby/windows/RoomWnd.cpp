// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "RoomWnd.h"

#include "DlgCartoon.h"
#include "ExScrollView.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "PaintDC.h"
#include "SkinRes.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const COLORREF kButtonBack = RGB(0, 128, 64);
// Command 0 of message 6579: close the room page.
const WPARAM kCloseRoomCommand = 0;

// Frees the room messages still queued for a window that is being
// destroyed: they would never arrive. The view's code 0 carries a room id
// block, every other code a lobby message.
void FreeQueuedRoomMessages(HWND window, bool roomIdBlocks) {
    MSG msg;
    while (window && ::PeekMessageA(&msg, window, CRoomWnd::kRoomMessage, CRoomWnd::kRoomMessage,
                                    PM_REMOVE)) {
        if (roomIdBlocks && msg.wParam == 0)
            delete[] reinterpret_cast<char*>(msg.lParam);
        else
            delete reinterpret_cast<CMessage*>(msg.lParam);
    }
}

CMyVeskGameDlg* MainDialog() {
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    CMyVeskGameDlg* main = app ? app->m_mainDlg : nullptr;
    return main && ::IsWindow(main->GetSafeHwnd()) ? main : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CRoomWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CRoomWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_BN_CLICKED(CRoomWnd::kQuickSeatId, &CRoomWnd::OnQuickSeat)
ON_BN_CLICKED(CRoomWnd::kLeaveId, &CRoomWnd::OnLeaveRoom)
ON_MESSAGE(CRoomWnd::kRoomMessage, &CRoomWnd::OnRoomMessage)
END_MESSAGE_MAP()

CRoomWnd::CRoomWnd() = default;

CRoomWnd::~CRoomWnd() {
    // The page map deletes the page with its window still there.
    FreeQueuedMessages();
    if (CMyVeskGameDlg* main = MainDialog()) {
        main->HideRightPane();
        // No room is open: the arrows cannot bring its pane back.
        main->Mid().SetRightPaneButtons(0);
    }
}

int CRoomWnd::SetSkin(CSkinRes* skin) {
    if (!skin) return 0;
    m_skin = skin;
    if (CExScrollView* view = GetView()) view->SetSkin(skin);
    m_skinSet = 1;
    return 1;
}

CExScrollView* CRoomWnd::GetView() const {
    return m_view && m_view->GetSafeHwnd() ? m_view : nullptr;
}

void CRoomWnd::SetValidation(const std::string& text) {
    if (CExScrollView* view = GetView()) view->SetValidation(text);
}

void CRoomWnd::SetRoomId(const std::string& roomId) {
    CExScrollView* view = GetView();
    if (!view) return;
    // The block is always 128 bytes and always ends in a zero: a longer
    // text is cut.
    std::unique_ptr<char[]> block(new char[kRoomIdBlock]());
    std::memcpy(block.get(), roomId.data(), std::min(roomId.size(), kRoomIdBlock - 1));
    // Sent, not posted: the page shows while it is being made, and a seat
    // pressed meanwhile must already name its room. The view frees it.
    view->SendMessage(CExScrollView::kRoomMessage, 0, reinterpret_cast<LPARAM>(block.release()));
    m_roomId = static_cast<int>(std::atol(roomId.c_str()));
}

void CRoomWnd::LaunchGameClient(int success) {
    if (CExScrollView* view = GetView()) view->LaunchGameClient(success);
}

int CRoomWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    auto* view = static_cast<CExScrollView*>(RUNTIME_CLASS(CExScrollView)->CreateObject());
    if (!view) return -1;
    view->SetRoomMode(m_roomMode);
    if (m_skinSet) view->SetSkin(m_skin);
    CRect client;
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this,
                      kViewId)) {
        delete view; // no window: it cannot delete itself
        return -1;
    }
    m_view = view;
    Gdiplus::Image* images[4] = {};
    for (int i = 0; i < 4; ++i)
        images[i] = m_skin ? m_skin->GetPngButton(10 + i) : nullptr;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    m_quickSeat.Create("", style, CRect(10, 1, 10, 1), this, kQuickSeatId);
    m_quickSeat.SetImages(images[0], images[1], images[0], images[0]);
    m_quickSeat.SetFillBackground(1);
    m_quickSeat.SetBkColor(kButtonBack);
    m_leave.Create("", style, CRect(100, 1, 100, 1), this, kLeaveId);
    m_leave.SetImages(images[2], images[3], images[2], images[2]);
    m_leave.SetFillBackground(1);
    m_leave.SetBkColor(kButtonBack);
    SetActiveView(view);
    if (CMyVeskGameDlg* main = MainDialog()) {
        main->ShowRightPane();
        main->Mid().SetRightPaneButtons(1);
        main->HideLeftPane();
    }
    return 0;
}

void CRoomWnd::OnSize(UINT type, int cx, int cy) {
    if (CExScrollView* view = GetView()) {
        CRect client;
        GetClientRect(&client);
        view->MoveWindow(client.left, client.top + kStripHeight, client.Width(),
                         client.Height() - kStripHeight, TRUE);
    }
    CFrameWnd::OnSize(type, cx, cy);
    UpdateWindow();
    Invalidate();
}

void CRoomWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, CSize(client.Width(), kStripHeight));
    back.FillSolidRect(0, 0, client.Width(), kStripHeight, kButtonBack);
    if (m_skin) m_skin->DrawFrame(&back, client, 6);
    m_back.Present(dc, CRect(0, 0, client.Width(), kStripHeight));
}

BOOL CRoomWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CRoomWnd::FreeQueuedMessages() {
    FreeQueuedRoomMessages(m_hWnd, false);
    if (CExScrollView* view = GetView()) FreeQueuedRoomMessages(view->GetSafeHwnd(), true);
}

void CRoomWnd::OnDestroy() {
    FreeQueuedMessages();
    m_view = nullptr; // its window goes with this one, and it deletes itself
    CFrameWnd::OnDestroy();
}

void CRoomWnd::OnQuickSeat() {
    if (CExScrollView* view = GetView()) view->OnRoomButton(kQuickSeatId, 0);
}

void CRoomWnd::OnLeaveRoom() {
    if (CMyVeskGameDlg* main = MainDialog())
        main->PostMessage(WM_LOBBY_COMMAND, kCloseRoomCommand, 0);
}

LRESULT CRoomWnd::OnRoomMessage(WPARAM code, LPARAM data) {
    std::unique_ptr<CMessage> message(reinterpret_cast<CMessage*>(data));
    try {
        CAutoLock<LobbyStoreLock> store(&CLobbyData::Instance()->m_lock);
        if (code < 1 || code > 5) return 0;
        CExScrollView* view = GetView();
        if (!view) return 0;
        // The view frees the message from here on.
        view->SendMessage(CExScrollView::kRoomMessage, code,
                          reinterpret_cast<LPARAM>(message.release()));
    } catch (...) {
    }
    return 0;
}
