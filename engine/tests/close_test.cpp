// Closing and destroying: no callback after Close returns, Close waits for a
// callback in progress, Close from inside a callback, Close while connecting,
// the worker thread really ends, and a peer that ends the connection.
#include "FramePeer.h"
#include "ReadCounter.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;
using enginetest::ThreadCount;
using enginetest::WaitUntil;

namespace {

// The thread count once it has not changed for 100 ms (workers of earlier
// tests may still be ending).
int SettledThreadCount() {
    int last = ThreadCount();
    DWORD since = GetTickCount();
    const DWORD start = since;
    while (GetTickCount() - since < 100 && GetTickCount() - start < 3000) {
        Sleep(5);
        const int now = ThreadCount();
        if (now != last) {
            last = now;
            since = GetTickCount();
        }
    }
    return last;
}

struct PlainEngine : CThreadEngine {
    void OnReceive(char* text, int) override { delete[] text; }
    void OnReceiveBinary(unsigned char* data, int) override { delete[] data; }
};

} // namespace

TEST(Close, CloseWaitsForTheCallbackInProgressAndNothingFollows) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    const HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> sequence{0}, handlerReturned{0}, closeReturned{0};
    engine.onEvent = [&](RecordingEngine&, const EngineEvent& e) {
        if (e.type != EngineEvent::kText) return;
        SetEvent(entered);
        WaitForSingleObject(release, 10000);
        handlerReturned = ++sequence;
    };
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    peer.Send(1, "one");
    ASSERT_EQ(WaitForSingleObject(entered, 5000), WAIT_OBJECT_0);

    std::thread closer([&] {
        engine.Close();
        closeReturned = ++sequence;
    });
    // Close must still be waiting while the handler is inside.
    EXPECT_FALSE(WaitUntil([&] { return closeReturned != 0; }, 300));
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateClosed);
    SetEvent(release);
    closer.join();
    EXPECT_GT(handlerReturned.load(), 0);
    EXPECT_GT(closeReturned.load(), handlerReturned.load());

    // The engine reset its connection; what the peer still sends is lost.
    EXPECT_NE(peer.WaitClosed(1, 5000), "");
    peer.Command("SEND 1 " + enginetest::Hex("two"));
    engine.Send("after close");
    EXPECT_EQ(engine.Count(EngineEvent::kText), 1u);
    EXPECT_EQ(engine.Count(EngineEvent::kClose), 0u);
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateClosed);
    CloseHandle(entered);
    CloseHandle(release);
}

TEST(Close, CloseFromInsideOnReceiveStopsDeliveryAndEndsTheWorker) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    const int threadsBefore = SettledThreadCount();
    auto* engine = new RecordingEngine;
    std::atomic<int> stateInside{-1};
    engine->onEvent = [&](RecordingEngine& self, const EngineEvent& e) {
        if (e.type != EngineEvent::kText) return;
        self.Close();
        stateInside = self.GetConnState();
    };
    ASSERT_TRUE(engine->ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    EXPECT_EQ(ThreadCount(), threadsBefore + 1);
    ASSERT_EQ(peer.Command("SENDMANY 1:" + enginetest::Hex("a") + " 1:" + enginetest::Hex("b") +
                           " 1:" + enginetest::Hex("c")),
              "OK");
    ASSERT_TRUE(engine->WaitCount(EngineEvent::kText, 1, 5000));
    EXPECT_NE(peer.WaitClosed(1, 5000), "");
    // The worker destroys its socket and ends once the callback has returned.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore; }, 3000));
    EXPECT_EQ(stateInside.load(), CThreadEngine::kStateClosed);
    const auto texts = engine->Events(EngineEvent::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].body, "a");
    EXPECT_EQ(engine->Count(EngineEvent::kClose), 0u);
    delete engine;
}

TEST(Close, CloseWhileConnectingReturnsAtOnceAndTheWorkerEnds) {
    testpeers::PeerHost host;
    const testpeers::Peer stall = host.Start("stall_peer.py");
    // Close right away, while the connect command may still wait, and while
    // the worker is inside the attempt.
    for (int delay : {0, 30, 300}) {
        SCOPED_TRACE(delay);
        const int threadsBefore = SettledThreadCount();
        auto* engine = new RecordingEngine;
        engine->ConnectTo(stall.port);
        Sleep(delay);
        const DWORD start = GetTickCount();
        engine->Close();
        EXPECT_LT(GetTickCount() - start, 1000u);
        EXPECT_EQ(engine->GetConnState(), CThreadEngine::kStateClosed);
        const size_t eventsAtClose = engine->Events().size();
        EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore; }, 3000))
            << ThreadCount() << " threads, " << threadsBefore << " before the engine";
        EXPECT_EQ(engine->Events().size(), eventsAtClose);
        EXPECT_EQ(engine->Count(EngineEvent::kClose), 0u);
        for (const auto& e : engine->Events(EngineEvent::kConnect))
            EXPECT_NE(e.value, CThreadEngine::kStateConnected);
        delete engine;
    }
    host.Stop(stall);
}

TEST(Close, NothingIsSentOrConnectedAfterClose) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    {
        RecordingEngine engine;
        ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
        engine.Send("before");
        ASSERT_TRUE(peer.WaitFrames(1, 5000));
        engine.Close();
        engine.Send("after");
        engine.SendPacket("after");
        engine.ConnectTo(peer.Port());
        EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateClosed);
        EXPECT_NE(peer.WaitClosed(1, 5000), "");
    }
    // A second engine's frame arrives after anything the first could still
    // have sent: only its connection and its frame are new.
    RecordingEngine second;
    ASSERT_TRUE(second.ConnectAndWait(peer.Port()));
    second.Send("second");
    ASSERT_TRUE(peer.WaitFrames(2, 5000));
    EXPECT_EQ(peer.Connections(), 2);
    const auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, "before");
    EXPECT_EQ(frames[1].body, "second");
    EXPECT_EQ(frames[1].conn, 2);
}

TEST(Close, DestroyingAConnectedEngineStopsItsWorkerPromptly) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    const int threadsBefore = SettledThreadCount();
    auto* engine = new PlainEngine;
    engine->Connect("127.0.0.1", static_cast<short>(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    ASSERT_TRUE(
        WaitUntil([&] { return engine->GetConnState() == CThreadEngine::kStateConnected; }, 5000));
    const DWORD start = GetTickCount();
    delete engine; // the worker answers the stop at once: no 2 s wait
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_NE(peer.WaitClosed(1, 5000), "");
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore; }, 3000));
}

// The peer ends the connection while the engine is between frames, inside a
// header or inside a body: the engine delivers every whole frame, then
// reports the end once, with the peer's close code for an orderly close, and
// its worker reads that socket no more.
struct PeerEndCase {
    const char* what;
    const char* partial; // peer command before the end, or null
    const char* end;     // "CLOSE" or "RESET"
    int code;            // 0: the reset code or the close code
};

class PeerEnd : public ::testing::TestWithParam<PeerEndCase> {};

TEST_P(PeerEnd, IsReportedOnceAfterTheWholeFramesAndReadingStops) {
    const PeerEndCase& c = GetParam();
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    enginetest::ReadCounter reads("Loomwire.dll");
    ASSERT_TRUE(reads.Installed());
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    ASSERT_EQ(peer.Command("SEND 1 " + enginetest::Hex("last words")), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 1, 5000));
    if (c.partial) {
        ASSERT_EQ(peer.Command(c.partial), "OK");
    }
    ASSERT_EQ(peer.Command(c.end), "OK");

    ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000)) << c.what;
    const long readsAtError = reads.Reads();
    // Hundreds of worker turns: a spinning reader would read on each.
    EXPECT_FALSE(WaitUntil([&] { return reads.Reads() > readsAtError; }, 500)) << c.what;
    EXPECT_FALSE(WaitUntil([&] { return engine.Count(EngineEvent::kError) > 1; }, 100)) << c.what;
    const std::vector<EngineEvent> events = engine.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, EngineEvent::kError) << c.what;
    if (c.code) {
        EXPECT_EQ(events.back().value, c.code) << c.what;
    } else {
        // Depending on the system, a reset reads as the reset or as an end.
        EXPECT_TRUE(events.back().value == WSAECONNRESET ||
                    events.back().value == CThreadEngine::kPeerClosedCode)
            << events.back().value;
    }
    EXPECT_EQ(engine.Count(EngineEvent::kText), 1u) << c.what;
    EXPECT_EQ(engine.Events(EngineEvent::kText)[0].body, "last words");
    EXPECT_LE(reads.EmptyReads(), 1) << c.what;
    // Only the owner's failure road says the link is gone.
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnected);

    // The engine stays usable: a new connection delivers from a fresh header.
    engine.ConnectTo(peer.Port());
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kConnect, 2, 5000));
    ASSERT_TRUE(peer.WaitConnections(2, 5000));
    ASSERT_EQ(peer.Command("SEND 1 " + enginetest::Hex("again")), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 2, 5000));
    EXPECT_EQ(engine.Events(EngineEvent::kText)[1].body, "again");
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerEnd,
                         ::testing::Values(PeerEndCase{"orderly close", nullptr, "CLOSE",
                                                       CThreadEngine::kPeerClosedCode},
                                           PeerEndCase{"orderly close in a header", "RAW 0a00",
                                                       "CLOSE", CThreadEngine::kPeerClosedCode},
                                           PeerEndCase{"orderly close in a body",
                                                       "SENDHEADER 100 1 3031", "CLOSE",
                                                       CThreadEngine::kPeerClosedCode},
                                           PeerEndCase{"reset", nullptr, "RESET", 0}),
                         [](const ::testing::TestParamInfo<PeerEndCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });
