// The start-up step that installs the chat's animated-picture control when
// it cannot be created: "ImageOle.dll" of the program folder is copied into
// the Windows folder (over an older copy), where other processes load it,
// and that copy is registered (CMyVeskGameApp::RegisterComDll).
//
// Threads: the user-interface thread, with COM initialised.
#pragma once

#include <string>

class CMyVeskGameApp;

// 1 when the control was missing and the copy was made and registered;
// 0 when the control was there, or when the copy or its registration failed
// (the lobby starts anyway).
int InstallGifControl(const std::string& programFolder, CMyVeskGameApp& app);
