// Connecting: refused, never answered, by name, and a peer that goes away.
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

// A refusal arrives through OnError alone. OnConnect is never called for it, so nothing moves the
// state on from connecting, unlike an attempt that times out.
TEST(Connect, RefusedConnectReportsTheErrorAndTheStateStaysConnecting) {
    testpeers::PeerHost host;
    RecordingEngine engine;
    // Sent before any connect, so the frame has to survive both the missing connection and the
    // refused attempt.
    engine.Send("queued");
    engine.ConnectTo(enginetest::UnusedLoopbackPort());
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000));
    EXPECT_EQ(engine.Events(EngineEvent::kError)[0].value, WSAECONNREFUSED);
    EXPECT_EQ(engine.Count(EngineEvent::kConnect), 0u);
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnecting);

    // The same engine may try again; what was queued goes out then.
    FramePeer peer(host);
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    EXPECT_EQ(engine.Events(EngineEvent::kConnect)[0].value, CThreadEngine::kStateConnected);
    ASSERT_TRUE(peer.WaitFrames(1, 5000));
    EXPECT_EQ(peer.Frame(0).body, "queued");
    // Events accumulate over the engine's life, so this 1 is still the refusal and the second
    // attempt added none.
    EXPECT_EQ(engine.Count(EngineEvent::kError), 1u);
}

TEST(Connect, ConnectNeverAnsweredEndsAfterSevenSecondsWithStateFailed) {
    testpeers::PeerHost host;
    const testpeers::Peer stall = host.Start("stall_peer.py");
    RecordingEngine engine;
    const DWORD start = GetTickCount();
    engine.ConnectTo(stall.port);
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnecting);
    // The wait outlasts the 12000 ms bound below, so a slow timeout fails on its measured time
    // instead of here.
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kConnect, 1, 20000));
    // Uses the tick stored when the callback ran, so a late wake-up of this thread adds nothing to
    // the measured time.
    const DWORD elapsed = engine.Events(EngineEvent::kConnect)[0].tick - start;
    EXPECT_GE(elapsed, 6900u);
    EXPECT_LE(elapsed, 12000u);
    EXPECT_EQ(engine.Events(EngineEvent::kConnect)[0].value, CThreadEngine::kStateFailed);
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateFailed);
    // A timeout is reported through OnConnect with the failed state, not as an error.
    EXPECT_EQ(engine.Count(EngineEvent::kError), 0u);
    host.Stop(stall);
}

TEST(Connect, HostNameIsLookedUp) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    engine.ConnectTo(peer.Port(), "localhost");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kConnect, 1, 5000));
    // OnConnect also comes after a failed attempt, so its count alone does not prove a connection.
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnected);
    engine.Send("by name");
    ASSERT_TRUE(peer.WaitFrames(1, 5000));
    EXPECT_EQ(peer.Frame(0).body, "by name");
}

TEST(Connect, PeerClosingItsSideIsNoticedWithoutASend) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    ASSERT_EQ(peer.Command("CLOSE"), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000));
    EXPECT_EQ(engine.Events(EngineEvent::kError)[0].value, CThreadEngine::kPeerClosedCode);
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnected);

    // The socket is closed: later sends are consumed without writing and
    // report nothing more.
    for (int i = 0; i < 5; ++i)
        engine.Send("into the void");
    // The close already counted as error 1, so a second would have to come from these sends; a
    // pass takes the full 500 ms.
    EXPECT_FALSE(engine.WaitCount(EngineEvent::kError, 2, 500));
    EXPECT_EQ(engine.Count(EngineEvent::kText), 0u);
    EXPECT_EQ(peer.FrameCount(), 0);
}
