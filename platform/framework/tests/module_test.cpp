// Module state: a DLL with its own application object finds its own
// resources in its exported calls and in its windows' handlers, while the
// program's calls find the program's.
#include "Loomframe.h"
#include "ModuleReport.h"
#include "test_resources.h"

#include <gtest/gtest.h>

namespace {

using ProbeFn = void (*)(ModuleReport*);
using CloseFn = void (*)();

TEST(ModuleState, ADllsCallsAndWindowsUseTheDllsResources) {
    HMODULE dll = ::LoadLibraryA("loomframe_test_module.dll");
    ASSERT_NE(dll, nullptr);
    auto probe =
        reinterpret_cast<ProbeFn>(reinterpret_cast<void*>(::GetProcAddress(dll, "ProbeModule")));
    auto close =
        reinterpret_cast<CloseFn>(reinterpret_cast<void*>(::GetProcAddress(dll, "CloseProbe")));
    ASSERT_NE(probe, nullptr);

    ModuleReport report{};
    probe(&report);
    EXPECT_TRUE(report.initialised);
    EXPECT_EQ(report.module, dll);
    EXPECT_EQ(report.resourcesAtInit, dll);
    EXPECT_EQ(report.resourcesInCall, dll);
    EXPECT_EQ(report.appInCall, report.moduleApp);
    // The module's template, found in the module.
    EXPECT_EQ(report.modalResult, 42);

    // Back in the program: its own resources, where that template is not.
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(nullptr));
    EXPECT_NE(AfxGetApp(), report.moduleApp);
    CDialog notHere(IDD_MODULE_DIALOG);
    EXPECT_EQ(notHere.DoModal(), -1);

    // A message the program sends to the module's window is handled in the
    // module's state.
    ASSERT_NE(report.probe, nullptr);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(::SendMessageA(report.probe, WM_APP + 7, 0, 0)), dll);
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(nullptr));
    close();
    EXPECT_FALSE(::IsWindow(report.probe));
}

TEST(ModuleState, ScopesNestAndRestore) {
    CWinApp* before = AfxGetApp();
    HINSTANCE resourcesBefore = AfxGetResourceHandle();
    {
        CModuleScope program(nullptr);
        EXPECT_EQ(AfxGetApp(), before);
    }
    EXPECT_EQ(AfxGetResourceHandle(), resourcesBefore);
}

} // namespace
