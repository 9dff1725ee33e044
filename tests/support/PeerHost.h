// Test-side client of tests/peers/peerhost.py: starts and stops scripted
// peers (Python, loopback only) from inside a test program, native or under
// Wine. The test must be declared with PEERS in vesk_test, which runs it under
// the peer host.
#pragma once

#include <string>
#include <vector>

namespace testpeers {

struct Peer {
    int id = 0;
    int port = 0;      // the peer's listening port on 127.0.0.1
    std::string extra; // the rest of the peer's READY line after the port
};

class PeerHost {
public:
    PeerHost();  // connects to the host; throws std::runtime_error when absent
    ~PeerHost(); // closing the connection stops every peer still running
    PeerHost(const PeerHost&) = delete;
    PeerHost& operator=(const PeerHost&) = delete;

    // "script.py arg ..." -> the started peer; throws std::runtime_error.
    Peer Start(const std::string& scriptAndArgs);
    // Stops the peer and returns the lines it printed after READY.
    std::vector<std::string> Stop(const Peer& peer, int* exitCode = nullptr);
    // Hands the peer one line on its standard input: a peer whose script
    // waits for the test (a step that must not come before the test has
    // seen the one before) goes on. Throws std::runtime_error.
    void Tell(const Peer& peer, const std::string& line);

private:
    std::string Request(const std::string& line);
    std::string ReadLine();
    long long m_sock;
    std::string m_buffered;
};

} // namespace testpeers
