// CReslutDlg: the small dialog over the table that shows how a game ended:
// the landlord, who won and lost, each player's result amount and tax, the
// doubling marks, the bomb count and the spring stamp. Its two buttons
// ("继续游戏", "返回大厅") only post the choice to the table (message
// kResultChoiceMessage, wParam 1 continue, 0 back to the lobby); the table
// creates, places and destroys the dialog.
//
// The seat records belong to the table and are only read. The pictures come
// from the image set, read after the loading step has succeeded.
//
// Threads: the user-interface thread only.
#pragma once

#include "Dialog.h"
#include "XImgButton.h"

#include <string>

class CPlayerSeat;

class CReslutDlg : public CDialog {
public:
    static const UINT kTemplateId = 145;
    static const int kContinueId = 1078;
    static const int kLobbyId = 1079;
    // The choice posted to the table window.
    static const UINT kResultChoiceMessage = WM_USER + 102;

    explicit CReslutDlg(CWnd* parent = nullptr);

    // Stores the three seats (by seat number 0, 1, 2; null where absent), the
    // bomb count and the result kind (-1 plain, 0 spring, 1 anti-spring),
    // then redraws.
    void SetResult(CPlayerSeat* seat0, CPlayerSeat* seat1, CPlayerSeat* seat2, int bombCount,
                   int resultKind);

    // How a result amount or tax shows: two decimals after a nudge of 1e-7
    // away from zero, so that 0.005 rounds up on every runtime.
    static std::string FormatAmount(double value);
    // How the bomb count shows: "0" for none or less.
    static std::string FormatBombs(int count);
    // One row's verdict: "赢" or "输" and its colour, for a seat of role
    // (1 landlord) when the landlord did or did not win.
    struct Verdict {
        const char* text;
        COLORREF colour;
    };
    static Verdict VerdictFor(int role, bool landlordWon);
    // The stamp's image slot for a result kind; 0 for none.
    static int StampSlot(int resultKind);

    CXImgButton& ContinueButton() { return m_continue; }
    CXImgButton& LobbyButton() { return m_lobby; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContinue();
    void OnBackToLobby();
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PostChoice(WPARAM choice);
    void DrawScene(CDC& dc);

    CXImgButton m_continue;
    CXImgButton m_lobby;
    CPlayerSeat* m_seats[3] = {};
    int m_bombCount = 0;
    int m_resultKind = 0;
};
