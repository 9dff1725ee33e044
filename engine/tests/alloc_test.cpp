// A body the engine cannot allocate (a large frame in a crowded 32-bit
// process) ends the connection like a failed read, and the program goes on.
#include "AllocationFault.h"
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <string>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

TEST(BodyAllocation, ABodyThatCannotBeAllocatedEndsTheConnectionWithAnError) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    {
        // Well below the engine's cap; its buffer holds a 0 after the body.
        const unsigned length = 3000017;
        ASSERT_LT(length, unsigned{CThreadEngine::kMaxBodyLength});
        testsupport::AllocationFault fault(length + 1, false);
        ASSERT_EQ(peer.Command("SENDHEADER " + std::to_string(length) + " 1 " +
                               enginetest::Hex("the start of a body")),
                  "OK");
        ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(engine.Events(EngineEvent::kError)[0].value, WSAENOBUFS);
    EXPECT_NE(peer.WaitClosed(1, 5000), "");
    EXPECT_EQ(engine.Count(EngineEvent::kText), 0u);

    // The engine connects again and reads from a header.
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(2, 5000));
    peer.Send(1, "after");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 1, 5000));
    EXPECT_EQ(engine.Events(EngineEvent::kText)[0].body, "after");
}
