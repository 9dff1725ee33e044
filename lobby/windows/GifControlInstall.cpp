/*
 * Probes for the chat's picture control and, only when that fails, copies its library and
 * registers the copy.
 */
#include "GifControlInstall.h"

#include "GifEmbed.h"
#include "MyVeskGameApp.h"

#include <windows.h>

int InstallGifControl(const std::string& programFolder, CMyVeskGameApp& app) {
    if (SUCCEEDED(imageole::ProbeGifControl())) return 0;
    char folder[MAX_PATH] = "";
    const UINT length = ::GetWindowsDirectoryA(folder, sizeof(folder));
    // A length of the buffer size or more means the path did not fit.
    if (length == 0 || length >= sizeof(folder)) return 0;
    std::string target = folder;
    if (target.back() != '\\') target += '\\';
    target += "ImageOle.dll";
    // The folder and file name are joined directly, so programFolder must end with a backslash.
    if (!::CopyFileA((programFolder + "ImageOle.dll").c_str(), target.c_str(), FALSE)) return 0;
    return app.RegisterComDll(target.c_str());
}
