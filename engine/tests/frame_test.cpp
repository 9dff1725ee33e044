// The frame in both directions against the scripted frame peer: order of
// frames queued before the connection, frames split, coalesced, empty, of an
// unknown kind or announcing too much.
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

namespace {

// Connects a recording engine to a scripted peer over a real socket, lets one side send, and
// compares what the other side recorded. The peer is driven by text commands that carry bodies in
// hex, with "-" for an empty one; kind 1 is a text and kind 0 a packet. Both sides work
// asynchronously, so a test first waits for a count of frames or events and only then reads them.
// Events pile up over the life of an engine, so later waits ask for the running total, not for the
// number of new ones.
void ConnectToPeer(RecordingEngine& engine, FramePeer& peer) {
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    // A TCP connect can complete before the peer has accepted, so the peer's own count is awaited
    // too; its send commands need a connection to act on.
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
}

// Keeps the order of the events, so one comparison of vectors checks their number, order and
// content together.
std::vector<std::string> Bodies(const std::vector<EngineEvent>& events) {
    std::vector<std::string> out;
    for (const EngineEvent& e : events)
        out.push_back(e.body);
    return out;
}

} // namespace

TEST(Frame, FramesSentBeforeTheConnectionGoOutFirstInCallOrder) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    engine.Send("first");
    // The packet stands between two texts, so a separate queue for each kind would show up as a
    // changed order. The explicit length fixes the body at 3 bytes.
    engine.SendPacket(std::string("\x01\x07\x01", 3));
    engine.Send("third");
    // Queueing alone must not start a connection: the state is still new after three sends.
    EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateNew);
    ConnectToPeer(engine, peer);
    engine.Send("after");

    ASSERT_TRUE(peer.WaitFrames(4, 5000));
    const auto frames = peer.Frames();
    // The loop below indexes four frames, so a wrong number has to end the test here.
    ASSERT_EQ(frames.size(), 4u);
    const struct {
        int kind;
        std::string body;
    } expected[] = {{1, "first"}, {0, std::string("\x01\x07\x01", 3)}, {1, "third"}, {1, "after"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i].kind, expected[i].kind) << i;
        EXPECT_EQ(frames[i].body, expected[i].body) << i;
    }
    // One OnSend per frame the worker writes.
    EXPECT_TRUE(engine.WaitCount(EngineEvent::kSend, 4, 2000));
    EXPECT_EQ(engine.Count(EngineEvent::kError), 0u);
}

TEST(Frame, EmptyBodyIsSentAsAHeaderAlone) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    engine.Send("");
    engine.SendPacket("");
    ASSERT_TRUE(peer.WaitFrames(2, 5000));
    EXPECT_EQ(peer.Frame(0).kind, 1);
    EXPECT_EQ(peer.Frame(0).length, 0u);
    EXPECT_EQ(peer.Frame(1).kind, 0);
    EXPECT_EQ(peer.Frame(1).length, 0u);
    // Two empty frames make 10 bytes on the wire, 5 for each header, so no body byte was sent.
    EXPECT_EQ(peer.Command("BYTES"), "OK 10");
}

TEST(Frame, FrameSplitByteByByteIsDeliveredOnceWhole) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    const std::string text = "<GameMessage game=\"QTZ\"><Message name=\"PingData\"/></GameMessage>";
    ASSERT_EQ(peer.Command("SENDSPLIT 1 " + enginetest::Hex(text) + " 3"), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 1, 5000));
    const auto texts = engine.Events(EngineEvent::kText);
    // A frame delivered in pieces would give more than one text event, so the number matters as
    // much as the body.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].body, text);
    EXPECT_TRUE(texts[0].terminated);
}

TEST(Frame, FramesInOneSegmentAreDeliveredInOrder) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    // Text, empty text, packet with a NUL and a high byte, text.
    ASSERT_EQ(peer.Command("SENDMANY 1:" + enginetest::Hex("one") +
                           " 1:- 0:01ff0002 1:" + enginetest::Hex("four")),
              "OK");
    // The third text is the last frame sent, so with delivery in order the packet before it has
    // been recorded by then and needs no wait of its own.
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 3, 5000));
    const auto texts = engine.Events(EngineEvent::kText);
    ASSERT_EQ(Bodies(texts), (std::vector<std::string>{"one", "", "four"}));
    for (const auto& t : texts)
        EXPECT_TRUE(t.terminated);
    const auto packets = engine.Events(EngineEvent::kBinary);
    ASSERT_EQ(packets.size(), 1u);
    // The length is given because the body holds a NUL, at which a plain literal would end after
    // two bytes.
    EXPECT_EQ(packets[0].body, std::string("\x01\xff\x00\x02", 4));
    EXPECT_TRUE(packets[0].terminated);
    // Arrival order across kinds.
    std::vector<EngineEvent::Type> order;
    for (const auto& e : engine.Events())
        if (e.type == EngineEvent::kText || e.type == EngineEvent::kBinary) order.push_back(e.type);
    EXPECT_EQ(order, (std::vector<EngineEvent::Type>{EngineEvent::kText, EngineEvent::kText,
                                                     EngineEvent::kBinary, EngineEvent::kText}));
}

TEST(Frame, EmptyBodyIsDeliveredWithoutWaitingForMoreData) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    // Nothing follows the empty frame: the socket does not become readable
    // again, yet the frame must arrive.
    ASSERT_EQ(peer.Command("SEND 1 -"), "OK");
    // A reader that waits for the socket again after each header would run into this time-out.
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 1, 3000));
    const auto texts = engine.Events(EngineEvent::kText);
    EXPECT_EQ(texts[0].body, "");
    EXPECT_TRUE(texts[0].terminated);
}

TEST(Frame, FrameOfUnknownKindIsReadWholeAndDropped) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    // The middle body is 13 bytes long. If only its header were skipped, those bytes would be
    // taken for the next header and "after" would not arrive as a text of its own.
    ASSERT_EQ(peer.Command("SENDMANY 1:" + enginetest::Hex("before") + " 2:" +
                           enginetest::Hex("kind two body") + " 1:" + enginetest::Hex("after")),
              "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 2, 5000));
    EXPECT_EQ(Bodies(engine.Events(EngineEvent::kText)),
              (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(engine.Count(EngineEvent::kBinary), 0u);
    EXPECT_EQ(engine.Count(EngineEvent::kError), 0u);
}

TEST(Frame, LargeFramesFromThePeerArriveWhole) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    // 1 MiB, then the largest body the engine takes.
    const unsigned sizes[] = {1024 * 1024, CThreadEngine::kMaxBodyLength};
    size_t received = 0;
    // The peer answers "OK " and the checksum of the body it generated, so a megabyte or more is
    // compared without sending it back through the command channel.
    for (unsigned size : sizes) {
        const std::string reply = peer.Command("SENDBIG 1 " + std::to_string(size));
        ASSERT_EQ(reply.compare(0, 3, "OK "), 0) << reply;
        const uint32_t crc = static_cast<uint32_t>(std::stoul(reply.substr(3)));
        // The first size waits for one text and the second for two, since the earlier event stays
        // recorded; back() then gives the newest.
        ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, ++received, 30000)) << size;
        const EngineEvent e = engine.Events(EngineEvent::kText).back();
        EXPECT_EQ(e.body.size(), size);
        EXPECT_EQ(enginetest::Crc32(e.body.data(), e.body.size()), crc);
        EXPECT_TRUE(e.terminated);
    }
    EXPECT_EQ(engine.Count(EngineEvent::kError), 0u);
}

TEST(Frame, HeaderAnnouncingTooMuchIsRefusedAndTheSocketClosed) {
    // One above the limit tests the boundary itself. The other two have the top bit set: read as
    // signed they are negative, 0xFFFFFFFF being -1, and would pass a signed comparison with the
    // maximum.
    const unsigned lengths[] = {CThreadEngine::kMaxBodyLength + 1, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned length : lengths) {
        SCOPED_TRACE(length);
        // The refusal ends the connection, so each length gets a new host, peer and engine.
        testpeers::PeerHost host;
        FramePeer peer(host);
        RecordingEngine engine;
        ConnectToPeer(engine, peer);
        // Only 15 body bytes follow the header, far fewer than announced, so the error has to come
        // from the header alone and not from a completed body.
        ASSERT_EQ(peer.Command("SENDHEADER " + std::to_string(length) + " 1 " +
                               enginetest::Hex("some body bytes")),
                  "OK");
        ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000));
        EXPECT_EQ(engine.Events(EngineEvent::kError)[0].value, WSAEMSGSIZE);
        // The engine closed its socket (abortively): the peer sees it go.
        EXPECT_NE(peer.WaitClosed(1, 5000), "");
        EXPECT_EQ(engine.Count(EngineEvent::kText), 0u);
        // The state code does not show a lost connection.
        EXPECT_EQ(engine.GetConnState(), CThreadEngine::kStateConnected);
    }
}

TEST(Frame, NewConnectionStartsReadingAtAHeaderAfterOneEndedMidFrame) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    ConnectToPeer(engine, peer);
    // A whole frame, then a header announcing 100 bytes and only 10 of them;
    // then the peer closes. The engine reads what it was sent, reports the
    // close once and drops the partial frame.
    ASSERT_EQ(peer.Command("SEND 1 " + enginetest::Hex("whole")), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 1, 5000));
    // 90 of the 100 announced bytes stay outstanding when the peer closes. If that count outlived
    // the connection, the "fresh" frame, 10 bytes with its header, would be swallowed as the rest
    // of the old body.
    ASSERT_EQ(peer.Command("SENDHEADER 100 1 " + enginetest::Hex("0123456789")), "OK");
    ASSERT_EQ(peer.Command("CLOSE"), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kError, 1, 5000));
    ASSERT_EQ(engine.Count(EngineEvent::kError), 1u);
    EXPECT_EQ(engine.Events(EngineEvent::kError)[0].value, CThreadEngine::kPeerClosedCode);

    engine.ConnectTo(peer.Port());
    // The same engine connects again, so this is its second connect event; the state is read only
    // after it because ConnectTo does not wait.
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kConnect, 2, 5000));
    ASSERT_EQ(engine.GetConnState(), CThreadEngine::kStateConnected);
    ASSERT_TRUE(peer.WaitConnections(2, 5000));
    ASSERT_EQ(peer.Command("SEND 1 " + enginetest::Hex("fresh")), "OK");
    ASSERT_TRUE(engine.WaitCount(EngineEvent::kText, 2, 5000));
    // "whole" is still listed from the first connection, and nothing of the partial body may stand
    // between the two.
    EXPECT_EQ(Bodies(engine.Events(EngineEvent::kText)),
              (std::vector<std::string>{"whole", "fresh"}));
}
