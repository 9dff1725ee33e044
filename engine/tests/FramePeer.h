// Test side of tests/peers/frame_peer.py: starts the peer through the peer
// host and drives it over its control port.
#pragma once

#include "PeerHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

struct PeerFrame {
    int conn = 0;
    int kind = -1;
    size_t length = 0;
    uint32_t crc = 0;
    std::string body; // the bytes, for bodies of up to 1,024 bytes
};

class FramePeer {
public:
    FramePeer(testpeers::PeerHost& host, const std::string& options = "");
    ~FramePeer();
    FramePeer(const FramePeer&) = delete;
    FramePeer& operator=(const FramePeer&) = delete;

    int Port() const { return m_peer.port; }
    // One command; returns the whole reply line.
    std::string Command(const std::string& line);
    // Commands that must succeed; they fail the test (and return empty
    // results) otherwise.
    int Connections();
    bool WaitConnections(int n, int ms);
    int FrameCount();
    bool WaitFrames(int n, int ms);
    PeerFrame Frame(int index);
    std::vector<PeerFrame> Frames();
    // "eof", "reset" or "local" once connection conn has closed, "" on time-out.
    std::string WaitClosed(int conn, int ms);
    void Send(int kind, const std::string& body);

private:
    int CountReply(const std::string& command, bool* ok);
    int Count(const std::string& command);
    bool WaitCount(const std::string& command, int n, int ms);

    testpeers::PeerHost& m_host;
    testpeers::Peer m_peer;
    long long m_control;
    std::string m_buffered;
};

std::string Hex(const std::string& bytes);
// A loopback port nothing listens on: bound for a moment, then released.
int UnusedLoopbackPort();
// CRC-32 (the zlib one).
uint32_t Crc32(const void* data, size_t length);

} // namespace enginetest
