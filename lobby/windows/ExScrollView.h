// CExScrollView: the desk view of a room page. It shows the room's 100
// desks as image buttons in a grid (with three seat buttons each when the
// player picks a seat), paints the seated players, turns presses into seat
// requests on the room connection, keeps the desks current from the room's
// lobby messages (message 3032) and starts the card-game client when the
// server confirms a seat. It owns its desk list and its buttons, and deletes
// itself when its window is destroyed.
//
// Locks: the store lock, the view lock (this object) and the desk list's
// lock, all re-entrant; only the store lock is shared with another thread.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "CirSecLock.h"
#include "Font.h"
#include "RuntimeClass.h"
#include "ScrollView.h"

#include <string>

class CDeskInfoMsg;
class CGameOverMsg;
class CGameStartMsg;
class CPlayerChangeMsg;
class CPlayerStateMsg;
class CRoomDeskList;
class CSkinRes;
class CThreadEngine;
class DeskGrid;
class PngButton;

class CExScrollView : public CScrollView, public CCirSecLock {
    DECLARE_DYNCREATE(CExScrollView)
public:
    // wParam: 0 a 128-byte room id block, 1 GameStart, 2 GameOver,
    // 3 PlayerChangeDesk, 4 PlayerState, 5 DeskList; lParam is the view's to
    // free.
    static const UINT kRoomMessage = 3032;
    static const int kDeskCount = 100;
    static const UINT kDeskIdBase = 10000;
    static const UINT kSeatIdBase = 60000;
    static const UINT kQuickSeatId = 10201;
    static const UINT_PTR kWatchTimer = 1;

    CExScrollView();
    ~CExScrollView() override;

    void SetRoomMode(int mode) { m_roomMode = mode; }
    int GetRoomMode() const { return m_roomMode; }
    void SetSkin(CSkinRes* skin);
    void SetValidation(const std::string& text) { m_validation = text; }
    // A desk, seat or quick-seat press (wParam the control id).
    LRESULT OnRoomButton(WPARAM id, LPARAM);
    void LaunchGameClient(int success);

    void Layout();
    void RefreshDesks(const std::string& roomId);
    // The first player of the list with that id: 1 and its desk and seat
    // numbers (atoi); 0 and the outs unchanged.
    int FindPlayerSeat(const std::string& playerId, int& desk, int& seat);
    int ReconnectIfSeated();

    CRoomDeskList* GetDeskList() const { return m_deskList; }
    PngButton* GetDeskButton(int index) const { return m_deskButtons[index]; }
    PngButton* GetSeatButton(int index, int seat) const { return m_seatButtons[3 * index + seat]; }
    const std::string& GetRoomIdText() const { return m_roomId; }
    int GetChosenDesk() const { return m_chosenDesk; }
    int GetChosenSeat() const { return m_chosenSeat; }
    // The size of the picture the view paints through.
    CSize GetPaintBufferSize() const { return m_back.GetSize(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    LRESULT OnRoomMessage(WPARAM code, LPARAM data);
    DECLARE_MESSAGE_MAP()

private:
    DeskGrid Grid() const;
    void SetDeskInfo(CDeskInfoMsg* message);
    void OnGameStart(CGameStartMsg* message);
    void OnGameOver(CGameOverMsg* message);
    void OnPlayerState(CPlayerStateMsg* message);
    void OnPlayerChangeDesk(CPlayerChangeMsg* message);
    void SetDeskOverlay(const std::string& deskId, int start);
    // Sends "RequestEnterDesk" on the room connection and remembers the seat
    // as the chosen one: 1. Without a live connection nothing is sent, no
    // seat is remembered and the player is told: 0.
    int RequestSeat(int deskIndex, int seat);
    void DrawPlayers(CDC& dc, int scrollY, int clientHeight);

    int m_deskCount = kDeskCount;
    CRoomDeskList* m_deskList = nullptr; // owned
    int m_roomMode = 1;
    std::string m_roomId;
    std::string m_validation;
    int m_chosenDesk = -1;
    int m_chosenSeat = -1;
    CSkinRes* m_skin = nullptr;
    PngButton* m_deskButtons[kDeskCount] = {};
    PngButton* m_seatButtons[3 * kDeskCount] = {};
    int m_buttonsMade = 0;
    CFont m_font;
    CBackBuffer m_back;
};
