// CRoomWnd: the room page that the middle pane shows as its tab "游戏房间": a
// strip of 22 pixels with the quick-seat and leave buttons over the desk
// view (CExScrollView). The middle pane owns the page object and deletes
// it when its tab closes; the view deletes itself with its window.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "FrameWnd.h"
#include "PngButton.h"
#include "RuntimeClass.h"

#include <string>

class CExScrollView;
class CSkinRes;
class CThreadEngine;

class CRoomWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CRoomWnd)
public:
    // wParam: 1 GameStart, 2 GameOver, 3 PlayerChangeDesk, 4 PlayerState,
    // 5 DeskList, each with the message in lParam, which the page frees.
    static const UINT kRoomMessage = 3032;
    static const UINT kViewId = 10200;
    static const UINT kQuickSeatId = 10201;
    static const UINT kLeaveId = 10202;
    static const int kStripHeight = 22;
    static const size_t kRoomIdBlock = 128;

    CRoomWnd();
    ~CRoomWnd() override;

    void SetRoomMode(int mode) { m_roomMode = mode; }
    // 0: the player picks a seat on the room connection; 1: the server
    // seats the player (desk presses ask the lobby server).
    int GetRoomMode() const { return m_roomMode; }
    int SetSkin(CSkinRes* skin);
    void SetValidation(const std::string& text);
    // Hands the view the room id (it refreshes its desks), then keeps it.
    void SetRoomId(const std::string& roomId);
    int GetRoomId() const { return m_roomId; }
    void LaunchGameClient(int success);
    // The desk view, while its window exists.
    CExScrollView* GetView() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnQuickSeat();
    void OnLeaveRoom();
    LRESULT OnRoomMessage(WPARAM code, LPARAM data);
    DECLARE_MESSAGE_MAP()

private:
    // Frees the room messages still queued for the page and its view: a
    // page that goes before they arrive never handles them.
    void FreeQueuedMessages();

    int m_roomId = 0;
    int m_roomMode = 1;
    CSkinRes* m_skin = nullptr;
    int m_skinSet = 0;
    CExScrollView* m_view = nullptr; // deletes itself
    PngButton m_quickSeat;
    PngButton m_leave;
    CBackBuffer m_back;
};
