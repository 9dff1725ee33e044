// CMemberThread: a CJetThread whose body is a member function of an owner
// object, for classes that keep their thread as a part rather than a base.
#pragma once

#include "JetThread.h"

template <class Owner> class CMemberThread : public CJetThread {
public:
    CMemberThread(Owner* owner, int (Owner::*body)()) : m_owner(owner), m_body(body) {}
    ~CMemberThread() override { JoinThread(); }
    int Run() override { return (m_owner->*m_body)(); }

private:
    Owner* m_owner;
    int (Owner::*m_body)();
};
