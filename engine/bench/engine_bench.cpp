// How close the engine runs to its own design, against the scripted frame
// peer on loopback. Not a test. Run under the peer host:
//
//   python3 tests/peers/peerhost.py -- build/win64/wine-run.sh build/win64/testbin/engine_bench.exe
//
// The design's bounds: the worker takes one command or makes one receive per
// turn, each turn ending with a 1 ms pause (and a readiness wait of up to
// 1 ms); a sender pauses 1 ms per send; a frame needs at least two reading
// turns (header, body).
#include "FramePeer.h"
#include "RecordingEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

using enginetest::EngineEvent;
using enginetest::FramePeer;
using enginetest::RecordingEngine;

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock does not jump when the system time is set, and the double keeps fractions of a
// millisecond.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits on the engine's signal (no polling delay) until n texts arrived.
bool WaitTexts(RecordingEngine& engine, size_t n, int ms) {
    // The count decides, not the signal: several events may collapse into one wake-up, and events
    // other than texts set it too. The 1 ms limit on each wait keeps the deadline checked even
    // when nothing arrives.
    const auto start = Clock::now();
    while (engine.Count(EngineEvent::kText) < n) {
        if (MillisecondsSince(start) > ms) return false;
        WaitForSingleObject(engine.Signal(), 1);
    }
    return true;
}

// Expects a fresh engine, since it waits for the first connect event. That event is recorded for a
// failed attempt as well, so the state has to be checked after it.
bool Connect(RecordingEngine& engine, FramePeer& peer) {
    engine.ConnectTo(peer.Port());
    return engine.WaitCount(EngineEvent::kConnect, 1, 5000) &&
           engine.GetConnState() == CThreadEngine::kStateConnected;
}

// Sends one frame at a time and waits for its echo before the next, so each sample is one whole
// trip with no queueing behind earlier frames.
void RoundTrip(testpeers::PeerHost& host) {
    FramePeer peer(host, "--echo");
    // Declared after the peer and so destroyed before it: the engine closes its connection while
    // the peer is still running.
    RecordingEngine engine;
    if (!Connect(engine, peer)) return void(std::puts("round trip: no connection"));
    const std::string text(200, 'r');
    const int kTrips = 300;
    std::vector<double> times;
    for (int i = 0; i < kTrips; ++i) {
        const auto start = Clock::now();
        engine.Send(text);
        // The count runs over the whole connection, so trip 0 waits for 1 text and trip 299 for
        // 300.
        if (!WaitTexts(engine, static_cast<size_t>(i + 1), 5000))
            return void(std::puts("round trip: echo lost"));
        times.push_back(MillisecondsSince(start));
    }
    // The median, percentile and minimum below are read by position and need sorted times. With
    // 300 samples the median is times[150] and the 95th percentile times[300 * 95 / 100], which is
    // times[285].
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    std::printf("round trip of a 200-byte text frame (%d trips): median %.2f ms, mean %.2f ms, "
                "95th %.2f ms, min %.2f ms\n",
                kTrips, times[times.size() / 2], mean, times[times.size() * 95 / 100], times[0]);
    std::printf("  design floor: 1 ms send pause + 1 turn to take the send + 2 reading turns"
                " (header, body) of >= 1 ms each = about 4 ms\n");
}

// Measures each direction with its own peer and engine, so that both start with no frames counted
// and the first half cannot add to the second.
void OneWay(testpeers::PeerHost& host) {
    const int kFrames = 2000;
    const std::string text(200, 'o');
    {
        FramePeer peer(host);
        RecordingEngine engine;
        if (!Connect(engine, peer)) return void(std::puts("one way: no connection"));
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i)
            engine.Send(text);
        // Taken before waiting for the peer, to tell the time spent in the caller's sends from the
        // time until every frame has arrived.
        const double sent = MillisecondsSince(start);
        if (!peer.WaitFrames(kFrames, 60000)) return void(std::puts("one way: frames lost"));
        const double all = MillisecondsSince(start);
        // The rate is frames * 1000 / ms: 2000 frames in 4000 ms would print 500 frames/s.
        std::printf("engine to peer: %d frames of 200 bytes in %.0f ms = %.0f frames/s"
                    " (the sending loop alone took %.0f ms)\n",
                    kFrames, all, kFrames * 1000.0 / all, sent);
        std::printf("  design bound: one send command per worker turn and a 1 ms pause per send"
                    " = at most 1000 frames/s\n");
    }
    {
        FramePeer peer(host);
        RecordingEngine engine;
        if (!Connect(engine, peer)) return void(std::puts("one way: no connection"));
        // Started before the command, so its trip over the control connection is part of the
        // result.
        const auto start = Clock::now();
        // The text goes as 400 hex digits for its 200 bytes, which keeps the command on one line.
        peer.Command("BLAST " + std::to_string(kFrames) + " 1 " + enginetest::Hex(text));
        if (!WaitTexts(engine, kFrames, 60000)) return void(std::puts("one way: frames lost"));
        const double all = MillisecondsSince(start);
        std::printf("peer to engine: %d frames of 200 bytes in %.0f ms = %.0f frames/s\n", kFrames,
                    all, kFrames * 1000.0 / all);
        std::printf("  design bound: two reading turns (header, body) of >= 1 ms per frame"
                    " = at most 500 frames/s\n");
    }
}

// Times a single body of 1,048,576 bytes each way, where moving the bytes counts for more than the
// pauses per frame.
void BigFrame(testpeers::PeerHost& host) {
    const unsigned kSize = 1024 * 1024;
    {
        FramePeer peer(host);
        RecordingEngine engine;
        if (!Connect(engine, peer)) return void(std::puts("1 MiB: no connection"));
        const std::string body(kSize, 'm');
        const auto start = Clock::now();
        engine.Send(body);
        if (!peer.WaitFrames(1, 60000)) return void(std::puts("1 MiB: frame lost"));
        // The clock stops once the peer's answer to WaitFrames is back, so that reply is included
        // in the time.
        std::printf("one 1 MiB frame, engine to peer: %.1f ms\n", MillisecondsSince(start));
        std::printf("  design bound: 1 ms send pause + 1 turn to take the send; the worker then"
                    " writes the whole frame in one go, waiting 1 ms steps whenever the socket"
                    " buffer is full\n");
    }
    {
        FramePeer peer(host);
        RecordingEngine engine;
        if (!Connect(engine, peer)) return void(std::puts("1 MiB: no connection"));
        const auto start = Clock::now();
        // The command carries the size alone; the peer makes the body, so no megabyte of hex
        // crosses the control connection.
        peer.Command("SENDBIG 1 " + std::to_string(kSize));
        if (!WaitTexts(engine, 1, 60000)) return void(std::puts("1 MiB: frame lost"));
        std::printf("one 1 MiB frame, peer to engine: %.1f ms (includes the peer building it)\n",
                    MillisecondsSince(start));
        // For example, if every receive took 64 KiB, the body would need 16 turns and the frame
        // 17.
        std::printf("  design bound: one receive per turn of >= 1 ms; each receive takes what"
                    " the socket holds, so the turns are 1 + 1 MiB / (bytes per receive)\n");
    }
}

} // namespace

// A lost connection or frame prints a line and ends that measurement, and the next one still runs.
// Exceptions, such as a lost control connection, end the run with exit code 1.
int main() {
    try {
        testpeers::PeerHost host;
        RoundTrip(host);
        OneWay(host);
        BigFrame(host);
    } catch (const std::exception& e) {
        std::printf("benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
