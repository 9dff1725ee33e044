// The peer host itself: a peer starts, is reachable on loopback, reports its
// events, and stops.
#include "PeerHost.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#define closesocket close
#endif

TEST(PeerHost, StartsAnEchoPeerAndCollectsItsReport) {
    testpeers::PeerHost host;
    testpeers::Peer peer = host.Start("echo_peer.py");
    ASSERT_GT(peer.port, 0);

    auto s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<unsigned short>(peer.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(send(s, "hello", 5, 0), 5);
    char buf[8] = {};
    int got = 0;
    while (got < 5) {
        int n = recv(s, buf + got, 5 - got, 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(std::string(buf, 5), "hello");
    closesocket(s);

    // CONNECTED was printed before the echo came back, so it is reported;
    // CLOSED may or may not have been printed before the stop.
    auto lines = host.Stop(peer);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CONNECTED");
}

TEST(PeerHost, UnknownPeerIsRefused) {
    testpeers::PeerHost host;
    EXPECT_THROW(host.Start("no_such_peer.py"), std::runtime_error);
}
