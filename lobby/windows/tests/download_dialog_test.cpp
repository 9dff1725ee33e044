// The client download dialog under Xvfb against the scripted update service
// (tests/peers/update_server.py): the whole download, the failures and the
// boxes they show, the drawn progress, and the cancel button, also while the
// archive is written and while it is unpacked.
#include "ClientDownloadOffer.h"
#include "DlgDownload.h"
#include "DownloadTestSupport.h"
#include "PeerHost.h"
#include "WindowTest.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using downloadtest::Box;
using downloadtest::Boxes;
using downloadtest::ThreadDialog;
using downloadtest::ThreadScript;

const UINT kNotify = CMyHttpDownloader::kNotifyMessage;

fs::path FilesFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path() / "updatefiles";
}

std::string SizeOf(const std::string& name) {
    return std::to_string(fs::file_size(FilesFolder() / name));
}

class DownloadDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Boxes().clear();
        CDlgDownload::SetBoxSender(&downloadtest::RecordBox);
        char cwd[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, cwd);
        m_previous = cwd;
        // The downloaded file lands in the current folder, the program's.
        ASSERT_TRUE(::SetCurrentDirectoryA(m_folder.Path().c_str()));
    }
    void TearDown() override {
        ::SetCurrentDirectoryA(m_previous.c_str());
        CDlgDownload::SetBoxSender(nullptr);
    }

    testpeers::Peer StartService(const std::string& arguments) {
        return m_host.Start("update_server.py " + arguments);
    }
    void Prepare(CDlgDownload& dialog, int port) {
        dialog.SetProgramFolder(m_folder.Path().c_str());
        dialog.SetParams("127.0.0.1", port, "QTZ", 1);
    }

    // When the cancel button was pressed, the dialog ended and it was gone.
    struct CancelTimes {
        DWORD pressed = 0, ended = 0, destroyed = 0;
    };
    // Runs a dialog against the service at port and presses its cancel
    // button as soon as ready says so; the dialog must end with IDCANCEL.
    CancelTimes RunAndCancel(int port, const std::function<bool(CDlgDownload&)>& ready) {
        CancelTimes times;
        {
            CDlgDownload dialog;
            Prepare(dialog, port);
            ThreadScript script([&]() -> bool {
                if (!dialog.GetSafeHwnd() || !ready(dialog)) return false;
                times.pressed = ::GetTickCount();
                ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
                return true;
            });
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            times.ended = ::GetTickCount();
            EXPECT_TRUE(script.Finished());
        }
        times.destroyed = ::GetTickCount();
        return times;
    }

    downloadtest::ProgramFolder m_folder;
    testpeers::PeerHost m_host;
    std::string m_previous;
};

TEST_F(DownloadDialog, ACompleteDownloadIsUnpackedAndEndsWithOk) {
    const testpeers::Peer peer = StartService("--file good.zip");
    CDlgDownload dialog;
    Prepare(dialog, peer.port);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const std::string done = "下载完成,总大小:" + SizeOf("good.zip");
    EXPECT_EQ(Boxes(), (std::vector<Box>{{done, "提示"}}));
    EXPECT_EQ(std::string(dialog.StatusText()), done);
    EXPECT_EQ(dialog.Meter().Percent(), 100);
    EXPECT_TRUE(fs::exists(fs::path(m_folder.Path()) / "readme.txt"));
    EXPECT_FALSE(fs::exists(fs::path(m_folder.Path()) / "good.zip")) << "the archive is deleted";
}

// Each case: the service's arguments (empty: a service that is gone), the
// boxes shown, the last status line.
struct Failure {
    const char* name;
    const char* arguments;
    std::vector<Box> boxes;
    const char* status;
};

TEST_F(DownloadDialog, FailuresEndWithCancelAfterOneBox) {
    const std::string refused = "Zip error 1:\nrefused unsafe name: ";
    const std::string program = "download_dialog_tests";
    const Failure cases[] = {
        {"no connection", nullptr, {{"连接更新服务器失败!", "错误"}}, "正在连接...."},
        {"http 404",
         "--file plain.bin --http 404",
         {{"下载失败，错误代码:1", "错误"}},
         "下载失败，错误代码:1"},
        {"bad signature",
         "--file good.zip --sign bad",
         {{"下载失败，错误代码:2", "错误"}},
         "下载失败，错误代码:2"},
        {"unsafe archive entries",
         "--file traversal.zip",
         {{refused + "../x.txt", program},
          {refused + "C:\\x.txt", program},
          {refused + "\\x.txt", program},
          {refused + "/abs.txt", program},
          {refused + "a/../../y.txt", program},
          {refused + "D:y.txt", program},
          {"下载失败，错误代码:3", "错误"}},
         "下载失败，错误代码:3"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes().clear();
        testpeers::Peer peer = StartService(c.arguments ? c.arguments : "--file plain.bin");
        if (!c.arguments) m_host.Stop(peer); // its port is closed now
        CDlgDownload dialog;
        Prepare(dialog, peer.port);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(Boxes().size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            // The unzip library's texts may go on after the entry's name.
            EXPECT_EQ(Boxes()[i].text.substr(0, c.boxes[i].text.size()), c.boxes[i].text);
            EXPECT_EQ(Boxes()[i].caption, c.boxes[i].caption);
        }
        EXPECT_EQ(std::string(dialog.StatusText()), c.status);
        if (c.arguments) m_host.Stop(peer);
    }
}

// The length of the run of pixels in row y from x that have colour.
int RunOf(const wintest::Image& image, int x, int y, COLORREF colour) {
    int run = 0;
    while (x + run < image.width && image.At(x + run, y) == colour)
        ++run;
    return run;
}

TEST_F(DownloadDialog, DrawsAQuarterOfTheBarForAQuarterOfTheBytes) {
    // A service that never answers: the dialog waits, connected.
    const testpeers::Peer peer = StartService("--file plain.bin --reply none");
    const fs::path barFile =
        fs::path(m_folder.Path()) / "Skin" / "Style1" / "update" / "dlg_pro.png";
    Gdiplus::Bitmap bar(barFile.wstring().c_str());
    ASSERT_EQ(bar.GetLastStatus(), Gdiplus::Ok);
    Gdiplus::Color barColour;
    bar.GetPixel(0, bar.GetHeight() / 2, &barColour);
    const COLORREF green = RGB(barColour.GetR(), barColour.GetG(), barColour.GetB());
    const int row = 4 + static_cast<int>(bar.GetHeight()) / 2;
    const int quarter = static_cast<int>(bar.GetWidth()) * 25 / 100;

    CDlgDownload dialog;
    Prepare(dialog, peer.port);
    int step = 0;
    DWORD paintedAt = 0;
    int before = -1, atQuarter = -1, atSurplus = -1;
    DWORD cancelledAt = 0;
    ThreadScript script([&]() -> bool {
        HWND window = dialog.GetSafeHwnd();
        if (!window) return false;
        switch (step) {
        case 0: // connected, nothing known yet
            if (dialog.StatusText() != "连接成功,等待回应...") return false;
            before = RunOf(wintest::CaptureWindow(window), 5, row, green);
            EXPECT_EQ(dialog.Meter().Percent(), 0);
            ::PostMessageA(window, kNotify, 1, 2000000);
            ::PostMessageA(window, kNotify, 2, 500000);
            step = 1;
            return false;
        case 1:
            if (dialog.Meter().Received() != 500000) return false;
            paintedAt = ::GetTickCount();
            step = 2;
            return false;
        case 2: { // the repaint timer has run
            if (::GetTickCount() - paintedAt < 700) return false;
            const wintest::Image shown = wintest::CaptureWindow(window);
            atQuarter = RunOf(shown, 5, row, green);
            wintest::SavePng(shown, wintest::OutputDir("download") + "download-dialog.png");
            ::PostMessageA(window, kNotify, 2, 2100000);
            step = 3;
            paintedAt = ::GetTickCount();
            return false;
        }
        case 3:
            if (::GetTickCount() - paintedAt < 700) return false;
            atSurplus = RunOf(wintest::CaptureWindow(window), 5, row, green);
            cancelledAt = ::GetTickCount();
            ::SendMessageA(::GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
            return true;
        }
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const DWORD ended = ::GetTickCount();
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(dialog.Meter().Percent(), 100) << "more than announced stays at 100";
    EXPECT_EQ(atQuarter, quarter);
    EXPECT_EQ(atSurplus, static_cast<int>(bar.GetWidth()));
    EXPECT_GE(ended - cancelledAt, 900u);
    EXPECT_LT(ended - cancelledAt, 2500u);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
}

TEST_F(DownloadDialog, CancelDuringATransferEndsAboutASecondLaterWithoutABox) {
    const testpeers::Peer peer = StartService("--file big.bin --http slow");
    CDlgDownload dialog;
    Prepare(dialog, peer.port);
    DWORD cancelledAt = 0;
    ThreadScript script([&]() -> bool {
        if (!dialog.GetSafeHwnd() || dialog.Meter().Received() == 0) return false;
        cancelledAt = ::GetTickCount();
        ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const DWORD ended = ::GetTickCount();
    ASSERT_TRUE(script.Finished());
    EXPECT_GE(ended - cancelledAt, 900u);
    EXPECT_LT(ended - cancelledAt, 2500u);
    EXPECT_LT(dialog.Meter().Received(), std::atoi(SizeOf("big.bin").c_str()));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(fs::exists(fs::path(m_folder.Path()) / "big.bin"));
}

// A cancel while the connect to the update server hangs: the dialog ends a
// second later and goes at once; nothing waits for the connect to time out.
TEST_F(DownloadDialog, CancelWhileTheConnectHangsLeavesTheWindowFree) {
    const testpeers::Peer stall = m_host.Start("stall_peer.py");
    const CancelTimes times = RunAndCancel(
        stall.port, [](CDlgDownload& dialog) { return dialog.StatusText() == "正在连接...."; });
    EXPECT_LT(times.ended - times.pressed, 2500u);
    EXPECT_LT(times.destroyed - times.ended, 500u) << "the dialog waited for the connect";
    EXPECT_TRUE(Boxes().empty());
}

// Every file and folder below folder with its size (folders -1).
std::map<std::string, long long> Snapshot(const fs::path& folder) {
    std::map<std::string, long long> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).generic_string();
        entries[name] = e.is_directory() ? -1 : static_cast<long long>(e.file_size());
    }
    return entries;
}

// Waits, pumping this thread's messages.
bool PumpUntil(const std::function<bool()>& condition, DWORD ms) {
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start >= ms) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    return true;
}

// A cancel while the downloaded archive is being written (the test holds
// the file, so the write waits for it) and while it is being unpacked (an
// archive of 4,000 entries): the dialog ends about a second after the press
// and only then goes, every thread of the download has ended by then, the
// program folder is exactly as before, and the next download succeeds.
TEST_F(DownloadDialog, CancelWhileTheArchiveIsWrittenOrUnpackedLeavesTheFolderAsItWas) {
    const fs::path folder = m_folder.Path();
    const fs::path staging = folder / "~update";
    // A first download starts what WinINet keeps for the process.
    {
        const testpeers::Peer peer = StartService("--file good.zip");
        CDlgDownload dialog;
        Prepare(dialog, peer.port);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        m_host.Stop(peer);
    }
    struct Stage {
        const char* name;
        bool holdFile; // the test holds the archive's file
    } stages[] = {{"written", true}, {"unpacked", false}};
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        Boxes().clear();
        const std::map<std::string, long long> before = Snapshot(folder);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (stage.holdFile) {
            held = ::CreateFileA((folder / "many.zip").string().c_str(), GENERIC_READ, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        const testpeers::Peer peer = StartService("--file many.zip");
        const int threadsBefore = wintest::ThreadCount(::GetCurrentProcessId());
        bool installedAtCancel = false;
        const CancelTimes times = RunAndCancel(peer.port, [&](CDlgDownload& dialog) {
            if (stage.holdFile) {
                // Every byte is in: the archive is checked and written.
                const int total = dialog.Meter().Total();
                if (total == 0 || dialog.Meter().Received() < total) return false;
            } else if (!fs::exists(staging / "many" / "0100.txt")) {
                return false;
            }
            // Nothing has reached the program folder but the archive and the
            // staging folder: a lobby ended now leaves no client.
            std::map<std::string, long long> now = Snapshot(folder);
            for (auto it = now.begin(); it != now.end();)
                it = it->first.compare(0, 7, "~update") == 0 || it->first == "many.zip"
                         ? now.erase(it)
                         : std::next(it);
            installedAtCancel = now != before;
            return true;
        });
        EXPECT_FALSE(installedAtCancel);
        EXPECT_GE(times.ended - times.pressed, 900u);
        EXPECT_LT(times.destroyed - times.pressed, 3000u)
            << "the dialog waited for a step that ignored the cancel";
        // No thread of the download is left.
        EXPECT_TRUE(PumpUntil(
            [&] { return wintest::ThreadCount(::GetCurrentProcessId()) <= threadsBefore; }, 3000))
            << wintest::ThreadCount(::GetCurrentProcessId()) << " threads, " << threadsBefore
            << " before";
        EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
        if (held != INVALID_HANDLE_VALUE) {
            ::CloseHandle(held);
            EXPECT_TRUE(::DeleteFileA((folder / "many.zip").string().c_str()));
        }
        EXPECT_EQ(Snapshot(folder), before);
        m_host.Stop(peer);

        // The next download succeeds.
        const testpeers::Peer again = StartService("--file good.zip");
        CDlgDownload dialog;
        Prepare(dialog, again.port);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(fs::exists(folder / "readme.txt"));
        EXPECT_FALSE(fs::exists(staging));
        m_host.Stop(again);
    }
}

} // namespace

// ------------------------------------------------------ the download offer

struct Question {
    std::string text;
    std::string caption;
    int style;
};
std::vector<Question> g_questions;
int g_answer = IDOK;

int Ask(const char* text, const char* caption, int style) {
    g_questions.push_back({text, caption, style});
    return g_answer;
}

class DownloadOffer : public DownloadDialog {
protected:
    void SetUp() override {
        DownloadDialog::SetUp();
        g_questions.clear();
        fs::create_directories(fs::path(m_folder.Path()) / "Updater");
    }
    void WriteUpdater(const std::string& value) {
        ::WritePrivateProfileStringA("system", "system", value.c_str(),
                                     (m_folder.Path() + "Updater\\config.ini").c_str());
    }
    std::string ServerOf(const testpeers::Peer& peer) {
        return "<config><value ip=\"127.0.0.1\" port=\"" + std::to_string(peer.port) +
               "\" comport=\"1\"/></config>";
    }
};

TEST_F(DownloadOffer, AnOkDownloadsTheClientFromTheUpdaterServer) {
    const testpeers::Peer peer = StartService("--file good.zip");
    WriteUpdater(ServerOf(peer));
    g_answer = IDOK;
    EXPECT_EQ(OfferClientDownload("QTZ", m_folder.Path().c_str(), &Ask), 1);
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(g_questions[0].text, "游戏客户端不存在，是否下载该游戏？");
    EXPECT_EQ(g_questions[0].caption, "提示");
    EXPECT_EQ(g_questions[0].style, 1);
    EXPECT_TRUE(fs::exists(fs::path(m_folder.Path()) / "readme.txt"));
    const std::vector<std::string> lines = m_host.Stop(peer);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 8), "REQUEST ");
}

TEST_F(DownloadOffer, NothingIsDownloadedWithoutOkQtzAndAServer) {
    struct Case {
        const char* name;
        int answer;
        const char* game;
        bool server; // the updater's settings name the service
        int questions;
    } cases[] = {
        {"refused", IDCANCEL, "QTZ", true, 1},
        {"another game", IDOK, "VNO", true, 1},
        {"settings not XML", IDOK, "QTZ", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_questions.clear();
        const testpeers::Peer peer = StartService("--file good.zip");
        WriteUpdater(c.server ? ServerOf(peer) : "<config><value ip=\"127.0.0.1\"");
        g_answer = c.answer;
        EXPECT_EQ(OfferClientDownload(c.game, m_folder.Path().c_str(), &Ask), 0);
        EXPECT_EQ(static_cast<int>(g_questions.size()), c.questions);
        EXPECT_TRUE(m_host.Stop(peer).empty()) << "the service was asked";
        EXPECT_FALSE(fs::exists(fs::path(m_folder.Path()) / "readme.txt"));
    }
}
