/*
 * Restarts a sound by closing, reopening and playing its file, each step a text command to the
 * system's multimedia interface.
 */
#include "SoundFile.h"

#include <windows.h>

#include <mmsystem.h>

namespace {

MCIERROR Command(const char* verb, const std::string& path) {
    const std::string command = std::string(verb) + " \"" + path + "\"";
    return ::mciSendStringA(command.c_str(), nullptr, 0, nullptr);
}

} // namespace

int PlaySoundFile(std::string path) {
    // The result is ignored, since closing a file that is not open fails harmlessly.
    Command("close", path);
    if (Command("open", path) != 0) return 0;
    return Command("play", path) == 0 ? 1 : 0;
}
