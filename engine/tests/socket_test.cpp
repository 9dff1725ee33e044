// WinSock's start-up count under sockets made and closed on many threads.
#include "Socket.h"
#include "WinsockStartup.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The process's WinSock start-up references now: releases them all, counting,
// then takes them again. At 0 WinSock closes every socket of the process, so
// this is only for a moment when the process has none open.
int StartupReferences() {
    int count = 0;
    while (WSACleanup() == 0)
        ++count;
    for (int i = 0; i < count; ++i) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    return count;
}

} // namespace

// Each socket holds one start-up reference from Create to Close. Taken and
// given back on many threads at once, none may be lost or left over: one lost
// would end WinSock (and close every socket of the process) when the last
// other user lets go, one left over would keep it up for ever.
TEST(Socket, StartupReferencesSurviveSocketsMadeAndClosedOnManyThreads) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    const int before = StartupReferences();

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100000; ++i) {
                if (WinsockStartup::Acquire() == 0) WinsockStartup::Release();
            }
            for (int i = 0; i < 300; ++i) {
                Socket socket;
                socket.Create(0);
                socket.Close();
            }
        });
    }
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(StartupReferences(), before);
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(probe, INVALID_SOCKET) << WSAGetLastError();
    if (probe != INVALID_SOCKET) closesocket(probe);
    WSACleanup();
}
