// Tovarin.exe under Wine and Xvfb against the scripted lobby server: the
// room's player list and chat filled from "RoomPlayerList", "Chat",
// "RefreshPlayerInfo" and "PlayerLeave", read back from the lobby's own
// windows; a chat line without a room connection never leaves the lobby,
// and the player is told so. The lobby speaks text or packets, and the
// server answers in the same form.
#include "LobbyDriver.h"
#include "PeerHost.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lobbydriver::Installation;
using lobbydriver::Lobby;

const int kChatId = 1016, kPlayersId = 1017, kInputId = 1018, kSendId = 1019;

using lobbydriver::Hex;

// One player record for the server's cues: id|nickname|sex|score|total|
// win|lose|draw|disconnected|money.
std::string Record(const char* id, const char* nick, const char* sex, const char* money) {
    return std::string(id) + "|gbkhex=" + Hex(nick) + "|" + sex + "|10|20|11|8|1|0|" + money;
}

// A list view cell of another process: the item record and its text buffer
// are placed in that process.
std::string CellText(HWND list, int row, int column) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(list, &pid);
    HANDLE process =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return "<no process>";
    const size_t kText = 1024;
    char* remote = static_cast<char*>(
        ::VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::string text;
    if (remote) {
        LVITEMA item{};
        item.iSubItem = column;
        item.cchTextMax = 512;
        item.pszText = remote + kText;
        ::WriteProcessMemory(process, remote, &item, sizeof(item), nullptr);
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(remote));
        char buffer[512] = "";
        ::ReadProcessMemory(process, remote + kText, buffer, sizeof(buffer) - 1, nullptr);
        text = buffer;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

std::vector<std::string> Column(HWND list, int column) {
    std::vector<std::string> cells;
    const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        cells.push_back(CellText(list, row, column));
    return cells;
}

std::string Text(HWND window) {
    std::string text = lobbydriver::TextOf(window);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The parameter: the lobby speaks packets.
class RoomChatLobby : public ::testing::TestWithParam<bool> {
protected:
    testpeers::PeerHost m_host;
};

TEST_P(RoomChatLobby, RoomMessagesFillThePlayersAndTheChat) {
    const std::string players =
        Record("1", "甲", "1", "1200") + ";" + Record("2", "乙", "0", "800") + ";" +
        Record("3", "牌友", "0", "5000") + ";" + Record("4", "丁", "1", "30");
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:800 --push players:" + players +
        " --push chat:0:255,0,0:gbkhex=" + Hex("甲") + ":gbkhex=" + Hex("大家好@_5一起@_2玩") +
        " --push playerinfo:" + Record("5", "戊", "0", "66") +
        " --push playerinfo:" + Record("1", "甲", "1", "999") +
        " --push leave:gbkhex=" + Hex("乙") + " --push leave:gbkhex=" + Hex("无此人") +
        " --push chat:0:0,255,0:gbkhex=" + Hex("丁") + ":done");
    Installation install;
    const bool packets = GetParam();
    install.UseServer(server.port, packets);
    install.AddDeveloperMarker();
    Lobby lobby(install);
    HWND main = lobbydriver::LogIn(lobby, "alice", "secret");
    ASSERT_TRUE(main);
    HWND pane = lobbydriver::RightPane(main);
    ASSERT_TRUE(pane);
    HWND chat = ::GetDlgItem(pane, kChatId);
    HWND list = ::GetDlgItem(pane, kPlayersId);
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return Text(chat).find("[丁]: done") != std::string::npos; }, 30000))
        << Text(chat);

    // Own row first; 乙 has left; 戊 came in last.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"牌友", "甲", "丁", "戊"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"5000", "999", "30", "66"}));
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"男", "女", "女", "男"}));
    EXPECT_EQ(CellText(list, 0, 3), "20");
    EXPECT_EQ(CellText(list, 0, 7), "0");
    EXPECT_EQ(Text(chat), "[甲]: 大家好/一起=玩\n[戊]进入房间\n[乙]离开房间\n[丁]: done\n");

    // Without a room connection the line is dropped, the player told and
    // the input emptied.
    lobbydriver::SetItemText(pane, kInputId, "a/b=c");
    ::SendMessageA(pane, WM_COMMAND, MAKEWPARAM(kSendId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(pane, kSendId)));
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return lobbydriver::ItemText(pane, kInputId).empty(); }, 5000));
    EXPECT_EQ(Text(chat), "[甲]: 大家好/一起=玩\n[戊]进入房间\n[乙]离开房间\n[丁]: done\n"
                          "没有连接到游戏服务器,你的消息没有发出!\n");
    const std::vector<std::string> lines = m_host.Stop(server);
    // The server's two lines went out; nothing came back on the lobby
    // connection either.
    const std::string form = packets ? "packet " : "text ";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SENT " + form + "Chat"), 2);
    for (const char* name : {"RoomPlayerList", "PlayerLeave"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "SENT " + form + name),
                  name[0] == 'R' ? 1 : 2)
            << name;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SENT " + form + "RefreshPlayerInfo"), 2);
    for (const std::string& line : lines)
        EXPECT_FALSE(line.compare(0, 4, "RECV") == 0 && line.find("Chat") != std::string::npos)
            << line;
}

INSTANTIATE_TEST_SUITE_P(Forms, RoomChatLobby, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Packets" : "Text";
                         });

} // namespace
