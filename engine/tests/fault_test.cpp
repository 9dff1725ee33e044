// Hostile and broken peers: random bytes, a header announcing 2 GiB, an
// orderly close after half a header, and a peer that never reads while the client sends
// 10 MiB. Each ends in the engine's error callback, without a crash, and the
// process's private bytes stay bounded.
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <string>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;
using enginetest::WaitUntil;

namespace {

// Bytes this process has committed for itself.
size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return counters.PrivateUsage;
}

const size_t kMiB = 1024 * 1024;

struct FaultCase {
    const char* what;
    const char* peerOptions;
    const char* commands[3]; // to the peer once the client is connected
    size_t clientSends;      // text frames of 1 MiB the client sends meanwhile
    bool sendUntilError;     // the client keeps sending small frames until the error
    int expectedCode;        // 0: any socket error
    size_t privateGrowthLimit;
};

class EngineFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EngineFault, EndsInTheErrorCallbackWithBoundedMemory) {
    const FaultCase& c = GetParam();
    testpeers::PeerHost host;
    FramePeer peer(host, c.peerOptions);
    RecordingEngine engine;
    ASSERT_TRUE(engine.ConnectAndWait(peer.Port()));
    ASSERT_TRUE(peer.WaitConnections(1, 5000));
    const size_t before = PrivateBytes();

    const std::string big(kMiB, 'x');
    for (size_t i = 0; i < c.clientSends; ++i)
        engine.Send(big);
    for (const char* command : c.commands) {
        if (command) {
            EXPECT_EQ(peer.Command(command).substr(0, 2), "OK") << command;
        }
    }

    const bool failed = WaitUntil(
        [&] {
            if (c.sendUntilError) engine.Send("ping");
            return engine.Count(EngineEvent::kError) > 0;
        },
        10000);
    ASSERT_TRUE(failed) << c.what;
    const EngineEvent error = engine.Events(EngineEvent::kError)[0];
    if (c.expectedCode) {
        EXPECT_EQ(error.value, c.expectedCode) << c.what;
    }
    EXPECT_NE(error.value, 0) << c.what;
    // Nothing of the hostile bytes was delivered as a message.
    EXPECT_EQ(engine.Count(EngineEvent::kBinary), 0u) << c.what;
    const size_t after = PrivateBytes();
    EXPECT_LT(after > before ? after - before : 0, c.privateGrowthLimit) << c.what;
    engine.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Peers, EngineFault,
    ::testing::Values(
        // The first four random bytes announce far more than a body may hold.
        FaultCase{"random bytes", "", {"RANDOM 65536 7"}, 0, false, WSAEMSGSIZE, 16 * kMiB},
        FaultCase{
            "2 GiB header", "", {"SENDHEADER 2147483648 0 0102"}, 0, false, WSAEMSGSIZE, 16 * kMiB},
        // An orderly close is noticed by the reader itself, without a write.
        FaultCase{"close after half a header",
                  "",
                  {"RAW 0a00", "CLOSE"},
                  0,
                  false,
                  CThreadEngine::kPeerClosedCode,
                  16 * kMiB},
        // The peer takes one byte and then nothing while the client sends
        // 10 MiB; it finally resets the connection.
        FaultCase{
            "never reads", "--rcvbuf 4096 --slow 1:600000", {"RESET"}, 10, false, 0, 64 * kMiB}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

} // namespace
