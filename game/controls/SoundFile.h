// PlaySoundFile: plays a sound file through the media control interface:
// "close", "open" and "play" on the quoted path (so a sound already playing
// from that file starts again). 1 when playing started, 0 when the file could
// not be opened or played. The device stays open afterwards.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

int PlaySoundFile(std::string path);
