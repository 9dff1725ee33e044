// The class factory and the module lock, with the library's classes linked
// into the test program.
#include "AllocationFault.h"
#include "CIPagewarden.h"
#include "CPagewardenClassFactory.h"
#include "PagewardenModule.h"

#include <gtest/gtest.h>

namespace {

// An outer object for the aggregation case, which only needs a non-null pointer. It lives on the
// stack, so its reference calls return a constant and never delete it.
struct IUnknownStandIn : IUnknown {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

TEST(PagewardenFactory, RefusedCreationsLeaveNoObjectBehind) {
    CPagewardenClassFactory& factory = CPagewardenClassFactory::Instance();
    IUnknownStandIn outer;
    struct Case {
        const char* m_what;
        IUnknown* m_outer;
        IID m_iid;
        bool m_resultPointer;
        bool m_failAllocation;
        HRESULT m_expected;
    };
    // Each row breaks one condition of a creation that would otherwise succeed.
    const Case cases[] = {
        {"aggregation", &outer, IID_IUnknown, true, false, CLASS_E_NOAGGREGATION},
        {"no result pointer", nullptr, IID_IUnknown, false, false, E_POINTER},
        {"out of memory", nullptr, IID_IObjectWithSite, true, true, E_OUTOFMEMORY},
        {"unknown interface", nullptr, IID_IClassFactory, true, false, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // Non-null at first, so the check below shows that a refused creation clears the caller's
        // pointer.
        void* object = reinterpret_cast<void*>(1);
        // Aims at an allocation of exactly the object's size and lasts for one case. The failure
        // count below proves that the out-of-memory row really reached that allocation.
        testsupport::AllocationFault fault(c.m_failAllocation ? sizeof(CIPagewarden) : 0, true);
        EXPECT_EQ(c.m_expected, factory.CreateInstance(c.m_outer, c.m_iid,
                                                       c.m_resultPointer ? &object : nullptr));
        if (c.m_resultPointer) {
            EXPECT_EQ(nullptr, object);
        }
        EXPECT_EQ(c.m_failAllocation ? 1 : 0, fault.Failures());
        // The module is shared by all tests in this program, so a lock left behind here would also
        // upset the counts in later ones.
        EXPECT_EQ(0, CPagewardenModule::Instance().GetLockCount());
    }
}

TEST(PagewardenFactory, EveryObjectAndServerLockHoldsTheModule) {
    CPagewardenClassFactory& factory = CPagewardenClassFactory::Instance();
    IUnknown* first = nullptr;
    IDispatch* second = nullptr;
    ASSERT_EQ(S_OK,
              factory.CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first)));
    ASSERT_EQ(S_OK,
              factory.CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&second)));
    EXPECT_EQ(S_OK, factory.LockServer(TRUE));
    // Two objects and one server lock make 3. Releasing both objects leaves the 1 of the lock,
    // which only LockServer(FALSE) takes away.
    EXPECT_EQ(3, CPagewardenModule::Instance().GetLockCount());
    first->Release();
    second->Release();
    EXPECT_EQ(1, CPagewardenModule::Instance().GetLockCount());
    EXPECT_EQ(S_OK, factory.LockServer(FALSE));
    EXPECT_EQ(0, CPagewardenModule::Instance().GetLockCount());
}

} // namespace
