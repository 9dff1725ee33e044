// The process's WinSock start-up references, taken and given back one at a
// time. WSAStartup and WSACleanup keep a per-process count; under Wine that
// count is not safe against threads calling them at once (updates are lost),
// and every connection's worker takes a reference of its own. One lost
// increment ends WinSock when the last other user lets go, closing every
// socket of the process, so all of this library's calls go through one lock.
#pragma once

#include "Lock.h"

class WinsockStartup {
public:
    // WSAStartup for version 2.2: 0, or the error (a version other than 2.2
    // gives WSAVERNOTSUPPORTED and no reference).
    static int Acquire();
    // WSACleanup of one reference taken by Acquire.
    static void Release();
};
