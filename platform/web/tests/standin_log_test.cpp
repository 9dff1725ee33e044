// The stand-ins' log: what another process's test reads of the calls.
#include "ControlHost.h"
#include "HtmlView.h"
#include "Loomframe.h"
#include "StandinLog.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points LOOM_STANDIN_LOG at a file, drives a browser view and a Flash control under one frame,
// then compares the whole file with the expected lines, in call order. The old file is deleted
// first, since lines are appended and an earlier run's would break the comparison.
TEST(StandinLogTest, EveryRecordedCallIsAppendedAsALine) {
    std::string path = wintest::OutputDir("web") + "standin_log.txt";
    ::DeleteFileA(path.c_str());
    ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", path.c_str());
    {
        CWnd frame, player;
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "log test", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        CHtmlView view;
        ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD, CRect(0, 0, 200, 100), &frame, 1));
        const char body[] = "a=1\tb\\\x01";
        view.Navigate("http://127.0.0.1/form", 2, nullptr,
                      "Content-Type: application/x-www-form-urlencoded\r\n", body, sizeof body - 1);
        view.FirePageNavigation("javascript:loadfinish");
        ASSERT_TRUE(loom::web::CreateControl(player, loom::web::kFlashClsid, "flash", WS_CHILD,
                                             CRect(0, 0, 100, 100), &frame, 2));
        // Expected in the log as Play; the mouse press after it as an FSCommand.
        loom::web::InvokeHelper(player, 0x70, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        ::SendMessageA(player.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    }
    ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", nullptr);
    EXPECT_EQ(loom::web::ReadStandinLog(path),
              (std::vector<std::string>{
                  "browser\tNavigate\thttp://127.0.0.1/form\t2\t\t"
                  "Content-Type: application/x-www-form-urlencoded\\r\\n\ta=1\\tb\\\\\\x01",
                  "browser\tScript/page\tjavascript:loadfinish\t0\t\t\t",
                  "flash\tPlay\t",
                  "flash\tFSCommand\tpress\tpress",
              }));
}

} // namespace
