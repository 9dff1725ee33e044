/*
 * Drives a scripted peer process over a control connection on which each command is one line and
 * gets one line back. The constructor starts the peer and connects; the queries, waits and sends
 * then all go through Command, which blocks until a whole reply line is there. CountReply parses
 * the answers that carry a number: Count turns a status other than OK into a test failure, while
 * WaitCount returns it as false.
 */
#include "FramePeer.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <zlib.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace enginetest {

std::string Hex(const std::string& bytes) {
    // An empty body is written as "-", because an empty word would vanish between the spaces of a
    // command line.
    return bytes.empty() ? "-" : testtext::Hex(bytes);
}

uint32_t Crc32(const void* data, size_t length) {
    return static_cast<uint32_t>(
        crc32(0, static_cast<const Bytef*>(data), static_cast<uInt>(length)));
}

namespace {

std::string Unhex(const std::string& text) {
    std::string out;
    if (text == "-") return out;
    // Two digits make one byte, so "4a6f" gives 0x4a and 0x6f. A single digit left at the end is
    // ignored.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

FramePeer::FramePeer(testpeers::PeerHost& host, const std::string& options)
    : m_host(host), m_control(-1) {
    m_peer = host.Start("frame_peer.py " + options);
    // The peer host reports the control port as text in extra; port is the one the engine connects
    // to.
    const int controlPort = std::atoi(m_peer.extra.c_str());
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(controlPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        throw std::runtime_error("cannot reach the frame peer's control port");
    }
    m_control = static_cast<long long>(s);
}

FramePeer::~FramePeer() {
    if (m_control != -1) closesocket(static_cast<SOCKET>(m_control));
    // An exception leaving a destructor would end the process, so a failed stop is swallowed.
    try {
        m_host.Stop(m_peer);
    } catch (...) {
    }
}

std::string FramePeer::Command(const std::string& line) {
    const SOCKET s = static_cast<SOCKET>(m_control);
    const std::string out = line + "\n";
    size_t sent = 0;
    // send may take just part of the line, so the loop goes on from where it stopped.
    while (sent < out.size()) {
        const int n = send(s, out.data() + sent, static_cast<int>(out.size() - sent), 0);
        if (n <= 0) throw std::runtime_error("frame peer control lost");
        sent += static_cast<size_t>(n);
    }
    for (;;) {
        const size_t nl = m_buffered.find('\n');
        if (nl != std::string::npos) {
            std::string reply = m_buffered.substr(0, nl);
            // Bytes after the newline stay in m_buffered and are looked at first by the next
            // command.
            m_buffered.erase(0, nl + 1);
            return reply;
        }
        char chunk[4096];
        const int n = recv(s, chunk, sizeof chunk, 0);
        if (n <= 0) throw std::runtime_error("frame peer control lost");
        m_buffered.append(chunk, static_cast<size_t>(n));
    }
}

int FramePeer::CountReply(const std::string& command, bool* ok) {
    // "OK <n>" or "TIMEOUT <n>".
    std::istringstream in(Command(command));
    std::string status;
    // Stays -1 when the reply has nothing after its status.
    int n = -1;
    in >> status >> n;
    *ok = status == "OK";
    return n;
}

int FramePeer::Count(const std::string& command) {
    bool ok;
    const int n = CountReply(command, &ok);
    // Records the failure and carries on, so the caller still gets n.
    EXPECT_TRUE(ok) << command;
    return n;
}

bool FramePeer::WaitCount(const std::string& command, int n, int ms) {
    bool ok;
    // Builds a line such as "WAITFRAMES 2000 60000". The peer keeps the time limit; here the call
    // simply blocks for the reply.
    CountReply(command + " " + std::to_string(n) + " " + std::to_string(ms), &ok);
    return ok;
}

int FramePeer::Connections() {
    return Count("CONNS");
}

bool FramePeer::WaitConnections(int n, int ms) {
    return WaitCount("WAITCONNS", n, ms);
}

int FramePeer::FrameCount() {
    return Count("COUNT");
}

bool FramePeer::WaitFrames(int n, int ms) {
    return WaitCount("WAITFRAMES", n, ms);
}

PeerFrame FramePeer::Frame(int index) {
    const std::string reply = Command("FRAME " + std::to_string(index));
    std::istringstream in(reply);
    std::string status, hex;
    PeerFrame f;
    in >> status >> f.conn >> f.kind >> f.length >> f.crc >> hex;
    EXPECT_EQ(status, "OK") << reply;
    f.body = Unhex(hex);
    return f;
}

std::vector<PeerFrame> FramePeer::Frames() {
    std::vector<PeerFrame> all;
    // The count is read once, so frames arriving during the loop are not included.
    const int n = FrameCount();
    for (int i = 0; i < n; ++i)
        all.push_back(Frame(i));
    return all;
}

std::string FramePeer::WaitClosed(int conn, int ms) {
    const std::string reply =
        Command("WAITCLOSED " + std::to_string(conn) + " " + std::to_string(ms));
    if (reply.compare(0, 3, "OK ") != 0) return std::string();
    // Drops the "OK " prefix: "OK eof" becomes "eof".
    return reply.substr(3);
}

void FramePeer::Send(int kind, const std::string& body) {
    EXPECT_EQ(Command("SEND " + std::to_string(kind) + " " + Hex(body)), "OK");
}

int UnusedLoopbackPort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which lets the system choose a free one; getsockname then tells
    // which.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    closesocket(s);
    return ntohs(address.sin_port);
}

} // namespace enginetest
