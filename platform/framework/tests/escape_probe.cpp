// A program whose message handler throws, for the escaped-exception test:
// it records, one line each, what ran into the file named by its first
// argument. How the handler is reached comes second: "sent", "posted" or
// "created" (thrown while the window is being bound).
#include "Loomframe.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

FILE* g_record = nullptr;

void Record(const char* line) {
    std::fprintf(g_record, "%s\n", line);
    std::fflush(g_record);
}

LONG WINAPI Filter(EXCEPTION_POINTERS* pointers) {
    char line[64];
    std::snprintf(line, sizeof(line), "filter %08lx",
                  static_cast<unsigned long>(pointers->ExceptionRecord->ExceptionCode));
    Record(line);
    return EXCEPTION_EXECUTE_HANDLER;
}

class CThrower : public CWnd {
public:
    bool m_throwWhenBound = false;
    LRESULT OnBoom(WPARAM, LPARAM) {
        Record("handler");
        throw std::runtime_error("boom");
    }

protected:
    void PreSubclassWindow() override {
        if (!m_throwWhenBound) return;
        Record("handler");
        throw std::runtime_error("boom");
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CThrower, CWnd)
    ON_MESSAGE(WM_APP, &CThrower::OnBoom)
END_MESSAGE_MAP()
// clang-format on

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    g_record = std::fopen(argv[1], "w");
    if (!g_record) return 2;
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(Filter);
    CThrower wnd;
    wnd.m_throwWhenBound = std::strcmp(argv[2], "created") == 0;
    if (!wnd.CreateEx(0, nullptr, "thrower", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) return 4;
    if (std::strcmp(argv[2], "sent") == 0) {
        wnd.SendMessage(WM_APP);
    } else {
        wnd.PostMessage(WM_APP);
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageA(&msg);
    }
    Record("returned");
    return 0;
}
