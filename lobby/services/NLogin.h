// CNLogin logs the player in on a thread of its own: it connects the lobby
// connection (after a server choice when the owner allows one and the
// "time4" setting asks for it), sends "Login", answers "LoginKey" with
// "PlayerValidate" and its ticket, and on "LoginSuccess" sends the machine
// identifier and keeps the account values in the store.
//
// Progress, for the owner to poll: GetState (codes below) and the status text
// (Draw). With an owner window set, status lines are also posted:
//   kStatusMessage (0x1BF3), wParam 0, lParam a heap std::string the
//                  receiver deletes;
//   kNewVersionMessage (WM_USER+2), wParam 1, lParam 0: a newer client exists.
//
// Owners: construct; set m_owner (or leave it null: nothing is posted);
// Begin; poll GetState on a timer (and PollReply, when no run loop pops the
// store's queue for the login); SetState(kAbandoned) when the window closes;
// delete. The destructor ends the run loop and waits for it. Never delete a
// login while holding the store lock: the loop may be waiting for it.
//
// Threads: Run on the login thread; Draw, GetState, SetState(4) and the
// destructor on the owner's thread; PollReply and OnReply on either.
#pragma once

#include "LoaderBase.h"
#include "LoadingBase.h"
#include "ServerChoice.h"

class CMessage;

class CNLogin : public CLoaderBase {
public:
    enum State {
        kLost = 0,      // connection lost, or no version text
        kSent = 1,      // "Login" sent, waiting for the replies
        kLoggedIn = 2,  // the run ends
        kRefused = 3,   // "LoginFailed" or a locked account
        kAbandoned = 4, // the owner's window closes; the run ends
        kConnecting = 5,
        kChoosing = 6,
        kFailed = 9,      // connecting failed; the run ends
        kNewVersion = 11, // "LowClientVersion"; the run ends
        kCreated = 12,
    };
    static const UINT kStatusMessage = 0x1BF3;
    static const UINT kNewVersionMessage = WM_USER + 2;
    // No success within this time of a connection attempt's start gives up.
    static const DWORD kOverallLimit = 120000;

    CNLogin();
    // Asks the run loop to end and waits until it has.
    ~CNLogin() override;

    // Starts the run; choose: the owner allows a server choice. 1 when the
    // thread runs; 0 when it could not be started (or runs already).
    int Begin(int choose);

    int Run() override;
    void Draw(HDC dc, int x, int y, int a, int b) override;

    // Takes one message off the store's queue and hands it to OnReply.
    void PollReply();
    // Handles the login's replies (codes 0 to 3); "PlayerCount" is dropped,
    // anything else goes back to the store's queue. Takes the message.
    void OnReply(CMessage* message);
    // Sends "Login" with the client version: 1, or 0 (state 0) when the
    // version text is missing.
    int SendLogin();

private:
    void Status(const char* text) { SetStatusText(text); }
    // Posts a status line to the owner window, if any.
    void PostText(const std::string& text);
    // Sends a text on the store's current lobby engine, if there is one.
    static void SendOnLobby(const std::string& text);
    void FallbackChoice(ServerCol& choice);
    void Fail();
};
