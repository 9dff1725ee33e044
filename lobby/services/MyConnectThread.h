// CMyConnectThread: a CDThread whose run performs one connect-and-request.
#pragma once

#include "DThread.h"

class CMyConnectThread : public CDThread {
public:
    void Run() override { ConnectRun(); }
    virtual void ConnectRun() = 0;
    int Start(DWORD period) { return CDThread::Start(period); }
    void Stop() { CDThread::Stop(); }
};
