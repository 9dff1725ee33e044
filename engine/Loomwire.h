// Loomwire: the message connection every TCP link of the lobby and the
// card-game client uses.
//
// The wire frame, in both directions: a 32-bit little-endian body length (the
// body only), one kind byte (1 = XML text, 0 = compact packet) and the body.
//
// Subclass CThreadEngine and define OnReceive, OnReceiveBinary and OnError.
// Connect returns at once; the outcome arrives as OnConnect (GetConnState 3
// connected or 1 timed out/abandoned) or as OnError (state stays 2). Frames
// sent before the connection wait in the engine and go out in call order when
// it is made.
//
// Threads: every callback runs on the connection's worker thread, one at a
// time, with the socket's lock held. The public operations may be called from
// any thread, callbacks included (the locks are recursive); none of them
// throws. Locks are taken in one order only: socket lock (held around each
// callback), then the engine's lock, then the socket's queue lock. So never
// hold a lock of your own that your callbacks take while you call Close or
// delete an engine.
//
// Ownership: a received body (length + 1 bytes, the last 0) belongs to the
// callback that receives it, freed with delete[]. Send calls copy the
// caller's bytes.
//
// Lifetime: call Close before deleting an object of a subclass, so that no
// callback reaches it once its own part is gone. After Close returns no
// callback runs and nothing more is sent. A callback may call Close on its
// own engine but must not delete it.
#pragma once

#include "Exception.h"
#include "Lock.h"

#include <deque>
#include <string>
#include <vector>

class CThreadSocket;
class Socket;

class LOOMWIRE_API CThreadEngine {
public:
    // GetConnState codes.
    enum {
        kStateNew = 0,
        kStateFailed = 1,     // the last attempt timed out or was abandoned
        kStateConnecting = 2, // also after a refused or failed attempt (OnError)
        kStateConnected = 3,  // also after a later socket error (OnError)
        kStateClosed = 4,     // final
    };
    // Frame kinds.
    enum { kBinaryFrame = 0, kTextFrame = 1 };
    static const unsigned int kHeaderSize = 5;
    // Larger bodies are refused (OnError with WSAEMSGSIZE, socket closed)
    // before anything is allocated. Far above the largest list either server
    // sends in one message. A body that cannot be allocated ends the
    // connection the same way, with WSAENOBUFS.
    static const unsigned int kMaxBodyLength = 8u * 1024 * 1024;
    // The OnError code of a connection that the peer closed in order
    // (WSAEDISCON); a reset arrives as WSAECONNRESET.
    enum { kPeerClosedCode = 10101 };
    // How long a connect may take before it counts as failed.
    static const unsigned int kConnectTimeout = 7000;

    // Starts the worker thread; raises SocketException when it cannot.
    CThreadEngine();
    virtual ~CThreadEngine();
    CThreadEngine(const CThreadEngine&) = delete;
    CThreadEngine& operator=(const CThreadEngine&) = delete;

    // End of a connect attempt without error: state 3 and the queued frames
    // handed to the socket, or state 1. Overrides call it first.
    virtual void OnConnect();
    // A text body, NUL-terminated; the receiver frees it with delete[].
    virtual void OnReceive(char* text, int length) = 0;
    // A packet body (with a 0 after it); the receiver frees it with delete[].
    virtual void OnReceiveBinary(unsigned char* data, int length) = 0;
    // A WinSock error code; the socket is closed. The engine keeps its state.
    // A peer that closes its side in order is reported once, with
    // kPeerClosedCode, as soon as the reader meets the end of the stream.
    virtual void OnError(int code) {}
    // The worker is about to write one queued frame.
    virtual void OnSend();
    // Only when the socket closes while still attached; Close detaches first.
    virtual void OnClose();
    // Starts a new attempt with a new socket; nothing after Close.
    virtual void Connect(std::string host, short port);

    // Detaches from the socket (waiting for a callback in progress on another
    // thread) and lets the worker close the socket and end. Final.
    void Close();
    int GetConnState();
    void SendText(const unsigned char* const data, unsigned int length);
    void SendBinary(const unsigned char* const data, unsigned int length);
#ifdef LOOMWIRE_LOBBY_SEND_ROUTING
    // The lobby program defines SendText and this itself: its texts pass its
    // packet switch and may go out translated into a packet.
    void SendTranslated(const unsigned char* const data, unsigned int length);
#endif

protected:
    // Frames the bytes with the kind and sends or queues them as SendText
    // does. Any thread; never throws.
    void SendFrame(int kind, const unsigned char* data, unsigned int length);

private:
    friend class CThreadSocket;
    enum { kReadingHeader = 0, kReadingBody = 1 };

    // Marks the engine closed and takes its socket (null when already taken).
    CThreadSocket* TakeSocket();
    // Worker thread, socket lock held.
    void RestartReader();
    void ReceiveStep(Socket& socket);
    // Raises the failure for a read that met the end of the stream.
    [[noreturn]] void PeerClosed();
    void DeliverBody();
    void FreeBody();

    CThreadSocket* m_socket;                            // owned; null after Close
    std::deque<std::vector<unsigned char>> m_sendQueue; // whole frames, oldest first
    int m_state;
    // Frame reader; touched only by the worker.
    int m_phase;
    unsigned int m_bodyLength;
    int m_kind;
    int m_remaining;
    CriticalSection m_lock; // guards m_socket, m_state and m_sendQueue
    unsigned char m_header[kHeaderSize];
    char* m_body;
};
