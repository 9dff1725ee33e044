// Under load: a large frame to a slow reader, and many connections closed by
// their owners while their workers fail on the same sockets.
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

TEST(Load, OneMebibyteFrameToASlowReaderIsWrittenWhole) {
    testpeers::PeerHost host;
    // A small receive window read 4 KiB every 4 ms: the worker's sends must
    // wait for room again and again.
    FramePeer peer(host, "--rcvbuf 4096 --slow 4096:4");
    RecordingEngine engine;
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));

    std::string body(1024 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 23);
    const DWORD start = GetTickCount();
    engine.Send(body);
    engine.Send("tail");
    // Sending only copies: the caller is not held up by the slow reader.
    EXPECT_LT(GetTickCount() - start, 500u);

    ASSERT_TRUE(peer.WaitFrames(2, 60000));
    const DWORD elapsed = GetTickCount() - start;
    const auto frames = peer.Frames();
    EXPECT_EQ(frames[0].length, body.size());
    EXPECT_EQ(frames[0].crc, enginetest::Crc32(body.data(), body.size()));
    EXPECT_EQ(frames[1].body, "tail");
    // The reader really was slow (256 reads with a pause after each).
    EXPECT_GE(elapsed, 500u);
    EXPECT_EQ(engine.Count(EngineEvent::kError), 0u);
}

// Owners close connections while traffic flows and while the peer resets
// half of them, so that an owner's close and its worker's close of the same
// socket meet over and over. A socket closed twice would release its WinSock
// reference twice (at zero WinSock closes every socket of the process) or
// close a handle value already reused by another connection; either breaks
// the long-lived sentinel connection. Callbacks send from the worker while
// other threads close: a lock taken out of order would hang here.
TEST(Load, OwnersAndWorkersClosingTheSameSocketsLeaveOtherConnectionsIntact) {
    testpeers::PeerHost host;
    FramePeer peer(host, "--echo");
    RecordingEngine sentinel;
    ASSERT_TRUE(sentinel.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    int conns = 1;

    const int kRounds = 60;
    const int kEngines = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<RecordingEngine>> engines;
        for (int i = 0; i < kEngines; ++i) {
            engines.emplace_back(new RecordingEngine);
            // Ping-pong: every echo is sent again at once.
            engines.back()->onEvent = [](RecordingEngine& self, const EngineEvent& e) {
                if (e.type == EngineEvent::kText) self.Send(e.body);
            };
            engines.back()->ConnectTo(peer.Port());
            engines.back()->Send("ping " + std::to_string(i));
        }
        for (auto& e : engines)
            ASSERT_TRUE(e->WaitCount(EngineEvent::kText, 2, 10000));
        conns += kEngines;
        ASSERT_TRUE(peer.WaitConnections(conns, 5000));

        std::vector<std::thread> closers;
        for (int i = 0; i < kEngines; ++i)
            closers.emplace_back([&engines, i] {
                Sleep(i % 3);
                engines[i]->Close();
            });
        for (int c = conns - kEngines + 1; c <= conns; c += 2)
            peer.Command("RESET " + std::to_string(c));
        for (auto& t : closers)
            t.join();
        engines.clear();

        sentinel.Send("round " + std::to_string(round));
        ASSERT_TRUE(sentinel.WaitCount(EngineEvent::kText, static_cast<size_t>(round + 1), 5000))
            << "round " << round;
        ASSERT_EQ(sentinel.Count(EngineEvent::kError), 0u) << "round " << round;
    }
    const auto echoes = sentinel.Events(EngineEvent::kText);
    ASSERT_EQ(echoes.size(), static_cast<size_t>(kRounds));
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(echoes[round].body, "round " + std::to_string(round));

    // WinSock is still up for new connections.
    RecordingEngine fresh;
    ASSERT_TRUE(fresh.ConnectAndWait(peer.Port()));
    fresh.Send("fresh");
    ASSERT_TRUE(fresh.WaitCount(EngineEvent::kText, 1, 5000));
    EXPECT_EQ(fresh.Events(EngineEvent::kText)[0].body, "fresh");

    // With every connection closed, this process's own sockets still work:
    // the engines gave back exactly the WinSock references they took.
    fresh.Close();
    sentinel.Close();
    EXPECT_EQ(peer.Connections(), conns + 1);
    EXPECT_NE("", peer.WaitClosed(conns + 1, 5000));
}
