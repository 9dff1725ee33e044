// The socket adaptor on its own: stopping a stuck worker, disconnecting during
// a connect, and the order of buffers queued while there was no connection.
#include "BufferedSocket.h"
#include "Exception.h"
#include "FramePeer.h"
#include "ProcessCounters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using enginetest::FramePeer;

namespace {

std::string Frame(const std::string& body) {
    const uint32_t n = static_cast<uint32_t>(body.size());
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    out.push_back('\x01');
    return out + body;
}

// Records the hooks; the events belong to the test and outlive the adaptor,
// which its worker destroys.
struct Signals {
    HANDLE connected = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE error = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE closed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE destroyed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE creating = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE readable = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> errorCode{0};
    std::atomic<DWORD> workerThread{0};
    std::atomic<int> connectResults{0}; // OnConnected calls
    std::atomic<bool> lastConnectSucceeded{false};
    bool blockInError = false;
    // Set as the worker begins to create a socket; with holdCreation the
    // creation then waits for a command to arrive first.
    bool holdCreation = false;
    ~Signals() {
        for (HANDLE h : {connected, error, closed, destroyed, release, creating, readable})
            CloseHandle(h);
    }
};

class TestAdaptor : public BufferedSocketTcpAdaptor {
public:
    explicit TestAdaptor(Signals& s) : m_text(s) {
        SetConnectTimeout(7000);
        Start();
    }
    ~TestAdaptor() override { SetEvent(m_text.destroyed); }

    void Create(int type) override {
        SetEvent(m_text.creating);
        if (m_text.holdCreation) {
            const DWORD start = GetTickCount();
            while (!CommandWaiting() && GetTickCount() - start < 5000)
                Sleep(1);
        }
        BufferedSocketTcpAdaptor::Create(type);
    }

protected:
    void OnConnected() override {
        m_text.workerThread = GetCurrentThreadId();
        m_text.lastConnectSucceeded = IsConnected();
        ++m_text.connectResults;
        SetEvent(m_text.connected);
    }
    void OnSocketError(int code) override {
        m_text.errorCode = code;
        SetEvent(m_text.error);
        if (m_text.blockInError) WaitForSingleObject(m_text.release, 20000);
    }
    void OnClosed() override { SetEvent(m_text.closed); }
    void OnReadable() override {
        char buffer[256];
        if (Receive(buffer, sizeof buffer) > 0) SetEvent(m_text.readable);
    }

private:
    Signals& m_text;
};

bool Signalled(HANDLE h, DWORD ms) {
    return WaitForSingleObject(h, ms) == WAIT_OBJECT_0;
}

} // namespace

TEST(Adaptor, StopOnAStuckWorkerReturnsAfterAboutTwoSeconds) {
    testpeers::PeerHost host; // WinSock started for the test's own calls
    Signals s;
    s.blockInError = true;
    auto* adaptor = new TestAdaptor(s);
    adaptor->Connect("127.0.0.1", static_cast<unsigned short>(enginetest::UnusedLoopbackPort()));
    ASSERT_TRUE(Signalled(s.error, 5000)); // the worker is now stuck in the hook
    EXPECT_EQ(s.errorCode.load(), WSAECONNREFUSED);

    const DWORD start = GetTickCount();
    adaptor->Stop(); // from here on the adaptor is the worker's
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 1900u);
    EXPECT_LE(elapsed, 5000u);
    EXPECT_FALSE(Signalled(s.destroyed, 0));

    // Once the hook returns the worker takes the stop and destroys itself.
    SetEvent(s.release);
    EXPECT_TRUE(Signalled(s.destroyed, 5000));
    EXPECT_FALSE(Signalled(s.closed, 0));
}

// The worker destroys the adaptor as soon as it takes the stop, often before
// Stop on the owner's side has begun to wait. Memory freed here is filled
// with 0xFF, so a Stop that still read the adaptor's semaphore would wait on
// the pseudo-handle of its own process, which never signals, for the full
// 2 s instead of returning at once.
class PoisonedAdaptor : public BufferedSocketTcpAdaptor {
public:
    PoisonedAdaptor() { Start(); }
    static void operator delete(void* p, size_t size) {
        std::memset(p, 0xFF, size);
        ::operator delete(p);
    }
};

TEST(Adaptor, StopNeverReadsTheAdaptorAfterTheWorkerMayHaveDestroyedIt) {
    for (int i = 0; i < 10; ++i) {
        auto* adaptor = new PoisonedAdaptor;
        const DWORD start = GetTickCount();
        adaptor->Stop();
        EXPECT_LT(GetTickCount() - start, 1000u) << i;
    }
}

TEST(Adaptor, DisconnectDuringAConnectEndsTheAttemptRaisesOnClosedAndEnds) {
    testpeers::PeerHost host;
    const testpeers::Peer stall = host.Start("stall_peer.py");
    Signals s;
    auto* adaptor = new TestAdaptor(s);
    adaptor->Connect("127.0.0.1", static_cast<unsigned short>(stall.port));
    ASSERT_TRUE(Signalled(s.creating, 5000)); // the worker is inside the attempt
    const DWORD start = GetTickCount();
    adaptor->Disconnect();
    EXPECT_TRUE(Signalled(s.closed, 1000));
    EXPECT_TRUE(Signalled(s.destroyed, 1000));
    EXPECT_LT(GetTickCount() - start, 1000u);
    // The attempt ended either by the failed wait on the closed socket or by
    // seeing the waiting command; never as a connection.
    const bool error = Signalled(s.error, 0);
    const bool gaveUp = s.connectResults == 1 && !s.lastConnectSucceeded;
    EXPECT_TRUE(error != gaveUp) << "error " << error << " connect results " << s.connectResults;
    host.Stop(stall);
}

// A connect attempt makes its socket, switches it to non-blocking and then
// connects on it. An owner's close may land between the last two steps: the
// connect must then end at once on the closed socket, never make a new one,
// which would be blocking and would hang on a listener that never answers
// while holding the handle lock that the owner's next close waits for.
TEST(Adaptor, AConnectAfterTheOwnersCloseNeverMakesANewBlockingSocket) {
    testpeers::PeerHost host;
    const testpeers::Peer stall = host.Start("stall_peer.py");
    struct CountingSocket : Socket {
        int creates = 0;
        void Create(int type) override {
            ++creates;
            Socket::Create(type);
        }
    } socket;
    socket.Create(0);
    socket.SetNonBlocking();
    socket.Close(); // the owner's, from its own thread
    int code = 0;
    const DWORD start = GetTickCount();
    try {
        socket.ConnectOpen("127.0.0.1", static_cast<unsigned short>(stall.port));
    } catch (const SocketException& e) {
        code = e.Code();
    }
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(code, WSAENOTSOCK);
    EXPECT_EQ(socket.creates, 1);
    host.Stop(stall);
}

// The same step through the worker's own connect: the owner's close comes
// while the attempt is held right after it made its socket non-blocking.
// The attempt ends at once with WSAENOTSOCK on the closed socket and makes
// no second one.
TEST(Adaptor, TheWorkersConnectEndsWhenTheOwnerClosesBeforeItsLastStep) {
    testpeers::PeerHost host;
    const testpeers::Peer stall = host.Start("stall_peer.py");
    struct Held {
        HANDLE nonBlocking = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::atomic<int> creates{0};
        ~Held() {
            CloseHandle(nonBlocking);
            CloseHandle(release);
        }
    } held;
    struct HoldingAdaptor : TestAdaptor {
        HoldingAdaptor(Signals& s, Held& held) : TestAdaptor(s), m_held(held) {}
        void Create(int type) override {
            ++m_held.creates;
            TestAdaptor::Create(type);
        }
        void SetNonBlocking() override {
            TestAdaptor::SetNonBlocking();
            SetEvent(m_held.nonBlocking);
            WaitForSingleObject(m_held.release, 10000);
        }
        Held& m_held;
    };
    Signals s;
    auto* adaptor = new HoldingAdaptor(s, held);
    adaptor->Connect("127.0.0.1", static_cast<unsigned short>(stall.port));
    ASSERT_TRUE(Signalled(held.nonBlocking, 5000));
    adaptor->Disconnect(); // from here on the adaptor is the worker's
    const DWORD start = GetTickCount();
    SetEvent(held.release);
    EXPECT_TRUE(Signalled(s.error, 1000));
    EXPECT_EQ(s.errorCode.load(), WSAENOTSOCK);
    EXPECT_TRUE(Signalled(s.destroyed, 1000));
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(held.creates.load(), 1);
    EXPECT_EQ(s.connectResults.load(), 0);
    host.Stop(stall);
}

// The owner's Stop or Disconnect closes the socket before the worker has
// made one (the connect command was taken, the socket not yet created): the
// connect then goes ahead on the new socket, and the worker closes it when it
// ends, so no connection outlives the adaptor.
TEST(Adaptor, ASocketMadeAfterTheOwnersCloseIsClosedWhenTheWorkerEnds) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    int connections = 0;
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "Disconnect");
        Signals s;
        s.holdCreation = true;
        auto* adaptor = new TestAdaptor(s);
        adaptor->Connect("127.0.0.1", static_cast<unsigned short>(peer.Port()));
        ASSERT_TRUE(Signalled(s.creating, 5000));
        if (stop)
            adaptor->Stop();
        else
            adaptor->Disconnect();
        EXPECT_TRUE(Signalled(s.destroyed, 5000));
        ASSERT_TRUE(peer.WaitConnections(++connections, 5000));
        EXPECT_NE(peer.WaitClosed(connections, 3000), "");
    }
}

// Kept as designed: a buffer queued while there is no connection goes out
// first on the next connection, one buffer per send command taken. No part of
// the system reconnects an adaptor (each new connection gets a new engine), so
// stale requests never precede a new login or validation.
TEST(Adaptor, BufferQueuedWithoutAConnectionGoesOutFirstOnTheNextOne) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    Signals s;
    auto* adaptor = new TestAdaptor(s);
    const std::string early = Frame("early"), late = Frame("late"), last = Frame("last");
    adaptor->QueueSend(early.data(), static_cast<unsigned>(early.size()));
    adaptor->Connect("127.0.0.1", static_cast<unsigned short>(peer.Port()));
    ASSERT_TRUE(Signalled(s.connected, 5000));
    ASSERT_TRUE(s.lastConnectSucceeded);
    adaptor->QueueSend(late.data(), static_cast<unsigned>(late.size()));
    adaptor->QueueSend(last.data(), static_cast<unsigned>(last.size()));
    ASSERT_TRUE(peer.WaitFrames(2, 5000));
    EXPECT_EQ(peer.Frame(0).body, "early");
    EXPECT_EQ(peer.Frame(1).body, "late");

    adaptor->Disconnect();
    EXPECT_TRUE(Signalled(s.closed, 2000));
    EXPECT_TRUE(Signalled(s.destroyed, 2000));
    EXPECT_FALSE(Signalled(s.error, 0));
}

// An idle connection costs next to nothing: the worker sleeps until data or a
// command comes (looking every millisecond took over a tenth of a core under
// Wine), and still takes either at once.
TEST(Adaptor, AnIdleWorkerSleepsYetTakesDataAndCommandsAtOnce) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    Signals s;
    auto* adaptor = new TestAdaptor(s);
    adaptor->Connect("127.0.0.1", static_cast<unsigned short>(peer.Port()));
    ASSERT_TRUE(Signalled(s.connected, 5000));
    ASSERT_TRUE(s.lastConnectSucceeded);
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    const double before = CProcessCounters::ThreadMs(s.workerThread);
    ASSERT_GE(before, 0);
    Sleep(1000); // the time measured: nothing is awaited
    EXPECT_LT(CProcessCounters::ThreadMs(s.workerThread) - before, 30.0);

    // Woken by a send command and by data, well within its longest sleep.
    const std::string ping = Frame("ping");
    DWORD start = GetTickCount();
    adaptor->QueueSend(ping.data(), static_cast<unsigned>(ping.size()));
    ASSERT_TRUE(peer.WaitFrames(1, 5000));
    EXPECT_LT(GetTickCount() - start, 250u);
    start = GetTickCount();
    peer.Send(1, "pong");
    ASSERT_TRUE(Signalled(s.readable, 5000));
    EXPECT_LT(GetTickCount() - start, 250u);

    adaptor->Disconnect();
    EXPECT_TRUE(Signalled(s.closed, 2000));
    EXPECT_TRUE(Signalled(s.destroyed, 2000));
}
