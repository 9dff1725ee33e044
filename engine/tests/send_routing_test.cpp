// The engine compiled into a program with the send routing seam, as the lobby
// builds it: the program defines SendText and SendTranslated. Here a stand-in
// for the lobby's packet switch and translator (it reverses the bytes) shows
// that texts take the program's route and that the engine's own framing and
// queueing still apply.
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> packetSwitch{0};
}

void CThreadEngine::SendText(const unsigned char* const data, unsigned int length) {
    if (packetSwitch) {
        SendTranslated(data, length);
        return;
    }
    SendFrame(kTextFrame, data, length);
}

void CThreadEngine::SendTranslated(const unsigned char* const data, unsigned int length) {
    if (!packetSwitch) {
        SendFrame(kTextFrame, data, length);
        return;
    }
    if (!data) return;
    std::string packet(reinterpret_cast<const char*>(data), length);
    std::reverse(packet.begin(), packet.end());
    SendBinary(reinterpret_cast<const unsigned char*>(packet.data()),
               static_cast<unsigned int>(packet.size()));
}

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

TEST(SendRouting, TextsTakeTheProgramsRoute) {
    testpeers::PeerHost host;
    FramePeer peer(host);
    RecordingEngine engine;
    packetSwitch = 1;
    engine.Send("queued");
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    packetSwitch = 0;
    engine.Send("plain");
    packetSwitch = 1;
    engine.Send("abc");
    ASSERT_TRUE(peer.WaitFrames(3, 5000));
    const auto frames = peer.Frames();
    EXPECT_EQ(frames[0].kind, 0);
    EXPECT_EQ(frames[0].body, "deueuq");
    EXPECT_EQ(frames[1].kind, 1);
    EXPECT_EQ(frames[1].body, "plain");
    EXPECT_EQ(frames[2].kind, 0);
    EXPECT_EQ(frames[2].body, "cba");
    packetSwitch = 0;
}
