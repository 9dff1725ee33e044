/*
 * Speaks a line protocol with the peer host over one loopback TCP connection. Start, Stop and Tell
 * each build a command line, and Request sends it and waits for the answer, so commands and
 * replies stay in step. ReadLine keeps surplus bytes in m_buffered for the next call. Failures in
 * the connection or a refused command surface as std::runtime_error.
 */
#include "PeerHost.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using socklen_t = int;
namespace {
void CloseSocket(long long s) {
    closesocket(static_cast<SOCKET>(s));
}
int LastSocketError() {
    return WSAGetLastError();
}
struct WinsockStartup {
    WinsockStartup() {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    }
};
} // namespace
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
namespace {
void CloseSocket(long long s) {
    close(static_cast<int>(s));
}
int LastSocketError() {
    return errno;
}
} // namespace
#endif

namespace testpeers {

PeerHost::PeerHost() : m_sock(-1) {
#ifdef _WIN32
    static WinsockStartup startup;
#endif
    const char* portText = std::getenv("VESK_PEERHOST_PORT");
    if (!portText) throw std::runtime_error("VESK_PEERHOST_PORT not set: run under peerhost.py");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<unsigned short>(std::atoi(portText)));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    long long s = static_cast<long long>(socket(AF_INET, SOCK_STREAM, 0));
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Read before CloseSocket, which may overwrite the error code. The socket is closed by
        // hand because a constructor that throws gets no destructor call.
        const int code = LastSocketError();
        CloseSocket(s);
        throw std::runtime_error("cannot reach the peer host (error " + std::to_string(code) + ")");
    }
    m_sock = s;
}

PeerHost::~PeerHost() {
    if (m_sock != -1) CloseSocket(m_sock);
}

std::string PeerHost::ReadLine() {
    for (;;) {
        // One recv may bring half a line or several lines, so the buffer is searched first and
        // more is read only when it holds no line end.
        size_t nl = m_buffered.find('\n');
        if (nl != std::string::npos) {
            std::string line = m_buffered.substr(0, nl);
            m_buffered.erase(0, nl + 1);
            return line;
        }
        char buf[4096];
        int n = static_cast<int>(recv(m_sock, buf, sizeof buf, 0));
        if (n <= 0) throw std::runtime_error("peer host closed the connection");
        m_buffered.append(buf, n);
    }
}

std::string PeerHost::Request(const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    size_t left = out.size();
    // send may accept only part of the data; the loop goes on from where it stopped.
    while (left > 0) {
        int n = static_cast<int>(send(m_sock, p, static_cast<int>(left), 0));
        if (n <= 0) throw std::runtime_error("cannot send to the peer host");
        p += n;
        left -= n;
    }
    std::string reply = ReadLine();
    // The space belongs to the prefix, so a bare "OK" counts as an error too.
    if (reply.compare(0, 3, "OK ") != 0) throw std::runtime_error("peer host: " + reply);
    return reply.substr(3);
}

Peer PeerHost::Start(const std::string& scriptAndArgs) {
    std::istringstream in(Request("START " + scriptAndArgs));
    Peer p;
    in >> p.id >> p.port;
    // For "OK 3 40112 ready", Request returns "3 40112 ready": id 3, port 40112, and the rest with
    // its leading space, which the next line removes.
    std::getline(in, p.extra);
    if (!p.extra.empty() && p.extra[0] == ' ') p.extra.erase(0, 1);
    return p;
}

std::vector<std::string> PeerHost::Stop(const Peer& peer, int* exitCode) {
    std::istringstream in(Request("STOP " + std::to_string(peer.id)));
    int rc = 0;
    size_t count = 0;
    in >> rc >> count;
    if (exitCode) *exitCode = rc;
    std::vector<std::string> lines;
    // Each announced line must be read here, or the next Request would take a leftover one for its
    // reply.
    for (size_t i = 0; i < count; ++i)
        lines.push_back(ReadLine());
    return lines;
}

void PeerHost::Tell(const Peer& peer, const std::string& line) {
    Request("TELL " + std::to_string(peer.id) + " " + line);
}

} // namespace testpeers
