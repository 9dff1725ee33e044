// A DLL with its own application object and resources, as qtzWickbox is:
// its exports enter its module state.
#include "Loomframe.h"
#include "ModuleReport.h"
#include "test_resources.h"

namespace {

class CModuleApp : public CWinApp {
public:
    BOOL InitInstance() override {
        initialised = true;
        resourcesAtInit = AfxGetResourceHandle();
        return TRUE;
    }
    bool initialised = false;
    HINSTANCE resourcesAtInit = nullptr;
};

CModuleApp theApp;

// A modeless dialog of the module that reports, on a message from anyone,
// which module state its handlers run in.
class CProbeDialog : public CDialog {
public:
    CProbeDialog() : CDialog(IDD_MODULE_DIALOG) {}
    LRESULT OnProbe(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(AfxGetResourceHandle()); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
    ON_MESSAGE(WM_APP + 7, &CProbeDialog::OnProbe)
END_MESSAGE_MAP()
// clang-format on

CProbeDialog* g_probe = nullptr;

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return theApp.DllMainEntry(instance, reason);
}

extern "C" __declspec(dllexport) void ProbeModule(ModuleReport* report) {
    CModuleScope scope(theApp);
    report->initialised = theApp.initialised;
    report->module = theApp.m_hInstance;
    report->resourcesAtInit = theApp.resourcesAtInit;
    report->resourcesInCall = AfxGetResourceHandle();
    report->appInCall = AfxGetApp();
    report->moduleApp = &theApp;

    struct Immediate : CDialog {
        Immediate() : CDialog(IDD_MODULE_DIALOG) {}
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            EndDialog(42);
            return TRUE;
        }
    } immediate;
    report->modalResult = immediate.DoModal();

    if (!g_probe) {
        g_probe = new CProbeDialog;
        g_probe->Create();
    }
    report->probe = g_probe->m_hWnd;
}

extern "C" __declspec(dllexport) void CloseProbe() {
    CModuleScope scope(theApp);
    delete g_probe;
    g_probe = nullptr;
}
