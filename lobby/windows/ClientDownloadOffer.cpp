#include "ClientDownloadOffer.h"

#include "DlgDownload.h"
#include "UpdateServerText.h"

#include <windows.h>

#include <cstring>
#include <string>

int OfferClientDownload(const char* gameCode, const char* programFolder, ModalBox ask,
                        CWnd* parent) {
    if (ask("游戏客户端不存在，是否下载该游戏？", "提示", 1) != IDOK) return 0;
    if (std::strcmp(gameCode, "QTZ") != 0) return 0;
    const std::string settings = std::string(programFolder) + "Updater\\config.ini";
    char text[512] = {};
    ::GetPrivateProfileStringA("system", "system", "", text, sizeof text, settings.c_str());
    std::string host;
    int port = 0;
    if (!ReadUpdateServer(text, host, port)) return 0;
    CDlgDownload dialog(parent);
    dialog.SetProgramFolder(programFolder);
    dialog.SetParams(host.c_str(), port, gameCode, 1);
    return dialog.DoModal() == IDOK ? 1 : 0;
}
