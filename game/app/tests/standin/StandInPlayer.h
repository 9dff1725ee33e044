// CStandInPlayer: plays one game at the client's table the way a player
// does, through the lobby stand-in: gets ready, bids (1 when it may, else
// no call), grabs, doubles, plays each turn with "提示" then "出牌" and one
// turn with "托管" (cancelled again at once), waits for the result dialog
// and presses its "继续游戏". It keeps four pictures of the screen on the way
// (deal, bidding, play, result) in an output folder, checks at each of them
// that the right-hand panel shows over the table, and watches that no two
// visible buttons of the table overlap.
#pragma once

#include "LobbyStandIn.h"

#include <functional>
#include <string>

class CStandInPlayer {
public:
    // Table button ids.
    enum {
        kStart = 1000,
        kPlay = 1004,
        kPass = 1005,
        kHint = 1006,
        kScore1 = 1007,
        kNoScore = 1010,
        kCancelAuto = 1016,
        kAuto = 1039,
        kSort = 1057,
        kDouble = 1059,
        kFollow = 1065,
        kGrab = 1078,
        kResultContinue = 1078, // in the result dialog
    };

    // outDir: a folder path ending in a backslash ("" keeps no pictures).
    CStandInPlayer(CLobbyStandIn& lobby, const std::string& outDir);

    // Plays until the result dialog has been answered and the table is ready
    // for the next game, or ms pass. Returns whether the game was played out.
    // nextGame tells when the table is ready for the next game (by default:
    // its Start button shows).
    bool PlayOneGame(int ms, const std::function<bool()>& nextGame = nullptr);
    // Why PlayOneGame stopped, when it failed.
    const std::string& Failure() const { return m_failure; }

    int m_readies = 0, m_bids = 0, m_grabs = 0, m_doubles = 0;
    int m_turns = 0, m_hints = 0, m_autoPresses = 0, m_autoCancels = 0;
    int m_boxesClosed = 0;
    bool m_sawResult = false;
    std::string m_pictures; // names of the pictures kept, space-separated
    // The first two visible buttons seen over each other ("" when none), and
    // the pictures at whose moment the right-hand panel did not show on the
    // screen (space-separated).
    std::string m_overlap;
    std::string m_panelHidden;
    // The windows from the top of the z-order down to the panel and the
    // table, the first time the panel did not show.
    std::string m_panelZOrder;
    // Whether the result dialog's face failed to show on the screen.
    bool m_resultHidden = false;

private:
    void Keep(const char* name);
    // Notes the picture's name when the panel does not show on the screen.
    void CheckPanel(const char* name);
    // Notes the first overlap of visible buttons, at the moment named.
    void CheckButtons(const char* when);
    // Pumps for ms (a pause for the table to draw or take a posted click).
    void Settle(int ms);
    // Answers a box that a click or the table opened (OK, else Yes).
    bool CloseBox();

    CLobbyStandIn& m_lobby;
    std::string m_outDir;
    std::string m_failure;
};
