// The server choice: before logging in, the lobby may probe its lobby
// servers and connect to the fastest. CChoiceServer is one probe: a
// connection to a server's lobby port that sends the ping text and measures
// the time until the "PingData" answer. ServerCol runs up to nine probes at a
// time over the whole server list, stops early when an answer comes within
// time1, gives a probe up after time2, and writes the winner into
// Updater\config.ini, where the login and the update program find it.
//
// Threads: a probe's callbacks run on its connection's worker and touch only
// its state and time, under its lock. ServerCol is used by one thread (the
// login's) and holds no store lock while it closes or deletes a probe.
#pragma once

#include "Loomwire.h"
#include "ServerAddressBook.h"

// Lets the store's engine set-up load the server address book (LoadAll).
// The lobby's start-up calls it once, before the start-up sequence runs.
void InstallServerChoice();

class CChoiceServer : public CThreadEngine {
public:
    // Probe states.
    enum {
        kNew = 0,       // also: the connect attempt failed
        kConnected = 1, // followed at once by kPingSent
        kConnecting = 2,
        kClosed = 4,   // closed, failed or unreadable answer; final
        kAnswered = 5, // the time is the round trip
        kWrongAnswer = 6,
        kPingSent = 7,
    };

    CChoiceServer();
    ~CChoiceServer() override;

    // Probes the server: the time starts now; connects to ip and comport.
    bool Start(ServerEntry server);
    // Nothing once closed (4); an answer (5) turns the start stamp into the
    // round trip, once.
    void SetState(int state);
    void SendPing();

    int GetState();
    // The start stamp (timeGetTime) until answered, then the round trip.
    int GetTime();
    ServerEntry Server();

    void OnConnect() override;
    void OnReceive(char* text, int length) override;
    void OnReceiveBinary(unsigned char* data, int length) override;
    void OnError(int code) override;

private:
    // The answer check: the envelope's game must be "QTZ" and the message
    // "PingData".
    void CheckAnswer(const char* text, int length);

    CriticalSection m_lock;
    ServerEntry m_server;
    int m_time;
    int m_state;
};

class ServerCol {
public:
    static const int kMaxSlots = 9;

    ServerCol();
    virtual ~ServerCol();
    ServerCol(const ServerCol&) = delete;
    ServerCol& operator=(const ServerCol&) = delete;

    // Starts a run over the address book's server list.
    void Start();
    // One step of the run: 1 when it is over (the winner, if any, is then in
    // Updater\config.ini), else 0. The object may then be started again.
    int Poll();

protected:
    // A new, unstarted probe; null or an exception when none can be made (no
    // worker thread), and the server then counts as finished.
    virtual CChoiceServer* NewProbe();

private:
    // A new probe in the slot for the first remaining server; a server of
    // another net type leaves the probe unstarted (counted as finished).
    void Refill(int slot);
    // Ends the run: writes the winner, if any, and resets; returns 1.
    int Finish();
    void DropProbe(int slot);
    void Reset();

    int m_slots;
    CChoiceServer* m_probes[kMaxSlots];
    int m_finished;
    int m_total;
    ServerEntry m_best;
    int m_bestTime;
    std::vector<ServerEntry> m_remaining; // front first
};
