// lobby_standin.exe: the lobby's stand-in as a program of its own, for the
// main road until the lobby starts the card-game client itself.
//
//   lobby_standin.exe FOLDER PORT OUTDIR [PLAYER]
//
// Opens the "游戏大厅" window, starts FOLDER\qtz.exe in FOLDER against the
// game server on 127.0.0.1:PORT, plays one game through the table's buttons,
// keeps the pictures deal.png, bidding.png, play.png and result.png and the
// lobby's records (lobby-reports.txt) in OUTDIR, then ends the client.
// Exit code 0 when the game was played out.
#include "LobbyStandIn.h"
#include "StandInPlayer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lobby_standin FOLDER PORT OUTDIR [PLAYER]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string out = argv[3];
    if (!out.empty() && out.back() != '\\') out += '\\';
    ::CreateDirectoryA(out.c_str(), nullptr);
    const std::string player = argc > 4 ? argv[4] : "player1";

    CLobbyStandIn lobby(out + "lobby-reports.txt");
    if (!lobby.StartClient(
            folder, folder,
            {"127.0.0.1", player, argv[2], "5", "ticket", "0", "0", "0", "0", "1", "0"})) {
        std::fprintf(stderr, "qtz.exe did not start from %s\n", folder.c_str());
        return 1;
    }
    if (!lobby.WaitTable(60000)) {
        std::fprintf(stderr, "no table window\n");
        return 1;
    }
    std::printf("table open\n");
    std::fflush(stdout);
    CStandInPlayer table(lobby, out);
    const bool played = table.PlayOneGame(180000);
    for (const CLobbyStandIn::Report& r : lobby.Reports())
        std::printf("report kind %u name %s money %.2f second %.2f\n",
                    static_cast<unsigned>(r.kind), r.name.c_str(), r.money, r.second);
    std::printf("%s: %d turns, pictures in %s\n", played ? "played" : table.Failure().c_str(),
                table.m_turns, out.c_str());
    return played ? 0 : 1;
}
