// CGameContext: the card-game client's one game context. It holds the start
// values from the command line, the folder of the client's files, the
// connection to the game server, the protocol object, the message-id table,
// the image set and the two queues of received messages under one lock.
//
// Threads:
//  - user-interface thread: construction, ConnectAndValidate, Send, both
//    pops, ResetNetEngine, SetNotifyWindow, ShowNetworkError, the fields;
//  - the connection's worker thread: QueueIncoming and StopOnFault, through
//    CNetEngineEx, under the socket's lock (so the lock order is socket lock,
//    then the context lock; nothing here holds the context lock while it
//    closes or deletes an engine, or while a box is up);
//  - the loader thread: CreateImageSet.
// The engine, protocol and image-set pointers are written by the
// user-interface thread and the loader before use, and read without the lock.
//
// Received messages the table handles ahead of the others (AutoPlay,
// CancelAutoPlay, PingData, AnswerLeave, GameNotice, waittingArrange,
// AskPlayerSignUp, RemainTime) go to the immediate queue, every other message
// to the normal queue; each queue keeps arrival order and owns its messages
// until a pop hands one to the caller.
#pragma once

#include "Loomwire.h"
#include "PacketForm.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CGameProtocol;
class CImageSet;
class CMessage;
class CNetEngineEx;

class CGameContext {
public:
    // Posted to the window given to SetNotifyWindow when a received text
    // could not be handled; that window's thread calls ShowNetworkError.
    static const UINT kNetworkErrorMessage = WM_USER + 103;

    // The process's context, made on the first call (the start-up's, on the
    // user-interface thread); DestroyInstance deletes it at the end.
    static CGameContext* GetInstance();
    static void DestroyInstance();

    // A context whose files lie in the folder "qtz" below directory; the
    // process's own context uses the current directory. Reads the send type
    // from "qtz\config.ini" and the message-id table from "qtz\QTZMsg.ini",
    // both before any connection exists.
    explicit CGameContext(const std::string& directory);
    CGameContext();
    ~CGameContext();
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    // Makes the engine and the protocol, queues PlayerInfoValidate (the
    // player id, the validation ticket and the configured version) so that
    // it is the first frame on the connection, then starts connecting to the
    // host and port. Returns at once; always 1. An engine made by an earlier
    // call is closed and deleted; the protocol object is kept.
    int ConnectAndValidate();

    // Sends one request text on the current connection: as text with send
    // type 0; as a packet with send type 1, or as text when the request has no
    // packet form; nothing with any other type or a null text. The bytes are
    // copied; the caller frees its buffer.
    void Send(const unsigned char* text, unsigned length);

    // Connection's thread: parses one received text and queues the message.
    void QueueIncoming(const char* text, int length);
    // Connection's thread: a received text could not be handled. The context
    // stops taking messages for good and asks the user-interface thread to
    // tell the user (kNetworkErrorMessage); no box is shown on this thread.
    void StopOnFault();

    // The oldest message of the normal or immediate queue, owned by the
    // caller from then on; null when the queue is empty or the context is
    // stopped. A change of auto-play stays queued while a normal message
    // that arrived before it waits (KeepsItsPlaceAfterEarlierTurns); the
    // immediate messages behind it are taken meanwhile.
    CMessage* PopMessage();
    CMessage* PopImmediateMessage();

    // Makes a new unconnected engine, closes and deletes the current one,
    // stores the new one and empties the normal queue, deleting its messages.
    // The immediate queue, the stopped state and the protocol object stay.
    // The caller connects the new engine. When no engine can be made nothing
    // changes (the current engine stays, open) and nothing is thrown.
    void ResetNetEngine();

    // Loader thread: makes the image set; 1 when one was made. An exception
    // while it loads passes on to the loader.
    int CreateImageSet();

    // Reads "qtz\QTZMsg.ini" into the message-id table; done once, by the
    // constructor. Always 1.
    int LoadMessageTable();

    // The window that shows the network-error box for this context; a
    // request that came before the window is posted now.
    void SetNotifyWindow(HWND window);
    // User-interface thread, on kNetworkErrorMessage: shows the network-error
    // box once; when it is answered with OK the client quits.
    void ShowNetworkError();

    bool IsStopped();
    CNetEngineEx* GetNetEngine() const { return m_engine; }
    CGameProtocol* GetProtocol() const { return m_protocol; }
    CImageSet* GetImageSet() const { return m_imageSet; }
    const std::vector<MsgEntry>& MessageTable() const { return m_msgTable; }
    // The client's folder of files: the current directory and "\qtz".
    std::string ClientFolder() const;

    // ---- start values and table state (user-interface thread)
    std::string m_roomId;           // command-line field 3
    std::string m_validation;       // command-line field 4, sent in PlayerInfoValidate
    std::string m_currentDirectory; // when the context was made
    std::string m_noticeText;       // a lobby notice, written and drawn by the table
    // Multimedia-timer milliseconds: when the validation was sent and when the
    // first text arrived; the table's keep-alive check reads it.
    std::atomic<uint32_t> m_loginTime{0};
    std::string m_host;                // command-line field 0
    std::string m_alternateHost = "0"; // command-line field 6, "0" for none
    int m_alternatePort = 0;           // command-line field 7
    int m_port = 0;                    // command-line field 2
    std::string m_playerId;            // command-line field 1
    std::string m_displayName;         // the player id, set at start-up
    std::string m_chatNickName = " ";  // no chat is sent while it is the single blank
    int m_vip = 0;                     // 1 when command-line field 5 is not "0"
    int m_match = 1;                   // 0 when command-line field 8 is "0"
    std::string m_desk;                // command-line field 9
    std::string m_seat;                // command-line field 10
    bool m_joinPrivateGame = false;
    std::string m_privatePassword; // private games: access code,
    std::string m_minMoney;        //   minimum money,
    std::string m_stake;           //   stake,
    std::string m_gameId;          //   game id
    std::string m_roomName;        // from a lobby notice
    // "qtz\config.ini" [SYSTEM] "sendtype": 0 text, 1 packets, other: nothing.
    int m_sendType = 0;

private:
    void Init(const std::string& directory);
    void RequestNetworkErrorBox();
    // Stores fresh as the engine; the one before is closed (outside the
    // context lock) and deleted. With emptyNormalQueue the normal queue is
    // emptied in the same step.
    void ReplaceEngine(CNetEngineEx* fresh, bool emptyNormalQueue);

    CriticalSection m_lock; // guards both queues and the stopped flag
    std::vector<MsgEntry> m_msgTable;
    bool m_msgTableLoaded = false;
    CNetEngineEx* m_engine = nullptr;
    CGameProtocol* m_protocol = nullptr;
    std::deque<CMessage*> m_normal;
    std::deque<CMessage*> m_immediate;
    uint64_t m_arrivals = 0; // records queued so far, both queues
    int m_stopped = 0;
    CImageSet* m_imageSet = nullptr;
    std::atomic<HWND> m_notifyWindow{nullptr};
    std::atomic<bool> m_errorPending{false};
};

CGameContext* GetGameContext();
CImageSet* GetContextImageSet();
CNetEngineEx* GetContextNetEngine();
CGameProtocol* GetContextProtocol();
