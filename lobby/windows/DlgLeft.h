// CDlgLeft: the main window's left pane (template 130): the player's account
// values and the online total at its top, the game tree below them.
// Selecting a tree item asks the main window to show its introduction;
// double-clicking a room group enters one of its rooms; double-clicking a
// game whose client is missing offers the client download.
//
// Threads: the user-interface thread.
#pragma once

#include "Dialog.h"
#include "QDTreeCtrl.h"

#include <string>

class CDlgLeft : public CDialog {
public:
    static const int kTreeId = 1000;

    CDlgLeft();
    ~CDlgLeft() override;

    CQDTreeCtrl* GetTree() { return &m_tree; }
    void RedrawUserValues();
    void RedrawTotal();
    void LayoutTree();
    // The game code of the store's game whose id reads gameId (store lock);
    // false when the store has no such game.
    static bool FindGame(int gameId, std::string& code);

    int m_initialised = 0;
    int m_onlineTotal = 0;
    // Where the pane's commands (message 6579) go; the parent by default.
    HWND m_commandTarget = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    void OnTreeDblClk(NMHDR* header, LRESULT* result);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void PostText(WPARAM command, const CString& text);

    CQDTreeCtrl m_tree;
    COLORREF m_valueColour = RGB(5, 104, 110);
    COLORREF m_totalColour = RGB(176, 240, 0);
};
