// Drives the lobby program from a test: an installation of its own (a copy
// of the installation folder with its settings pointed at scripted
// loopback servers), the running program, and its windows, found by title
// and worked with window messages as a player's clicks and keys would.
#pragma once

#include "TestFiles.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace lobbydriver {

// A copy of the installation folder: the program, its libraries, data files
// and skin, with "config.ini", "serveraddr.ini" and "Updater\config.ini"
// naming the lobby server at 127.0.0.1:port.
class Installation {
public:
    Installation();
    const std::string& Folder() const { return m_scratch.Path(); }
    // Points the settings at the lobby server; packets: [MsgType] "Type".
    void UseServer(int port, bool packets);
    void SetConfig(const char* section, const char* key, const char* value) const;
    std::string Config(const char* section, const char* key) const;
    // Puts the test's stand-in updater in as "Updater.exe".
    void AddUpdater() const;
    // Puts the test's stand-in card-game client in as "qtz.exe".
    void AddStandInClient() const;
    // The stand-in updater's record of its start (empty when it did not run).
    std::string UpdaterRecord() const;
    void AddDeveloperMarker() const;
    // A folder inside the installation for a lobby started elsewhere
    // (created; ends in a backslash), with the developer marker in it.
    std::string WorkingFolderWithMarker(const char* name) const;
    // Copies a sub-folder of the installation folder too ("qtz": the
    // card-game client's data).
    void AddFolder(const char* name) const;

private:
    lobbytest::ScratchFolder m_scratch;
};

// One run of Tovarin.exe of an installation, in its folder unless another
// working folder is given.
class Lobby {
public:
    Lobby(const Installation& install, const std::string& arguments = "",
          const std::string& workingFolder = "");
    ~Lobby(); // ends the program if it still runs
    bool Started() const { return m_started; }
    bool Ended(int ms);
    DWORD ExitCode() const;
    std::vector<HWND> Windows(bool visibleOnly = true) const;
    // A visible top-level window of the program with that title.
    HWND Find(const char* title) const;
    // A visible box of the program with that caption and an OK button.
    HWND Box(const char* caption) const;
    HWND WaitFor(const char* title, int ms) const;
    // Ends the program (closed as a player would, terminated if it stays).
    void Kill();

private:
    PROCESS_INFORMATION m_pi{};
    bool m_started = false;
};

// Closes the stand-in card-game client's table window, if one is open, and
// waits until it is gone.
void CloseStandInClient();
// Waits for the login window to be ready, logs in with the user name and
// pass phrase and waits for the main window, which it answers (null when
// any step did not come).
HWND LogIn(Lobby& lobby, const char* user, const char* pass);
// Lower-case hexadecimal digits of the bytes (for the scripted servers'
// "gbkhex=" texts).
std::string Hex(const std::string& bytes);
// The window's text, asked of the window itself: a control's contents. It
// waits up to 2 s for a busy thread.
std::string TextOf(HWND window);
// The window's caption, as the system keeps it, without a message to the
// window's thread: a box shows while its program's thread is busy (a modal
// box lets the program go on with its work, a room page built for many
// seconds on a busy machine), and a look that asks it sees nothing then.
std::string CaptionOf(HWND window);
std::string ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const char* text);
// The button's command, as a click on it sends it.
void Click(HWND dialog, int id);
bool IsItemEnabled(HWND dialog, int id);
// Waits, pumping this thread's messages.
bool WaitUntil(const std::function<bool()>& condition, int ms);
// Saves the window as it shows on screen under test-output/lobby/name.
void SaveShot(HWND window, const char* name);
// A visible descendant window of the class and text given (either null:
// any), or null.
HWND FindDescendant(HWND parent, const char* className, const char* text);
// How long a room page may take from the double click: the lobby's request,
// the server's desk list and the page with its desks. Quiet, 1 to 3 s; with a
// busy process on every core beside the tests, up to 17 s was measured.
const int kRoomPageWait = 40000;

// The pages of the main window's tab strip with that title, shown or not.
// The pages lie two levels down; unlike FindDescendant, the search does not
// go into them, so a look costs a few dozen windows, not the room page's
// four hundred.
std::vector<HWND> Pages(HWND main, const char* title);
// The first visible one of them, or null.
HWND FindPage(HWND main, const char* title);
// The main window's right pane (room chat and players): the parent of the
// chat's rich edit (control 1016); null when there is none.
HWND RightPane(HWND main);
// Ends every process whose program file lies in folder (programs that the
// lobby or a page started, of which the test holds no handle).
void EndProgramsIn(const std::string& folder);
// The full path of a test program built beside the tests.
std::string TestProgram(const char* name);
// Saves the screen under the windows' joint rectangle.
void SaveScreenShot(const std::vector<HWND>& windows, const char* name);

} // namespace lobbydriver
