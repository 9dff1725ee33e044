// PlaySoundFile through the media control interface.
#include "SoundFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A short mono WAV file in a folder whose name holds a blank.
std::string WriteWav() {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // The process id gives each running test process its own folder, so two runs at the same time
    // do not write the same file.
    const std::string folder =
        std::string(temp) + "sound test " + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\beep one.wav";
    // 800 samples at 8000 a second last 0.1 s. The sine step of 0.3 radians makes a tone of about
    // 8000 * 0.3 / 6.283 = 382 Hz.
    const unsigned rate = 8000, count = 800;
    std::vector<short> samples(count);
    for (unsigned i = 0; i < count; ++i)
        samples[i] = static_cast<short>(8000 * std::sin(i * 0.3));
    FILE* f = std::fopen(path.c_str(), "wb");
    const unsigned dataSize = count * 2;
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. With 1600 bytes of samples it is 1636, in a file of 1644 bytes.
    const unsigned riffSize = 36 + dataSize;
    const unsigned fmtSize = 16, byteRate = rate * 2;
    const unsigned short pcm = 1, channels = 1, align = 2, bits = 16;
    std::fwrite("RIFF", 1, 4, f);
    std::fwrite(&riffSize, 4, 1, f);
    std::fwrite("WAVEfmt ", 1, 8, f);
    std::fwrite(&fmtSize, 4, 1, f);
    std::fwrite(&pcm, 2, 1, f);
    std::fwrite(&channels, 2, 1, f);
    std::fwrite(&rate, 4, 1, f);
    std::fwrite(&byteRate, 4, 1, f);
    std::fwrite(&align, 2, 1, f);
    std::fwrite(&bits, 2, 1, f);
    std::fwrite("data", 1, 4, f);
    std::fwrite(&dataSize, 4, 1, f);
    std::fwrite(samples.data(), 2, count, f);
    std::fclose(f);
    return path;
}

} // namespace

TEST(PlaySoundFile, AFileThatCannotBeOpenedPlaysNothing) {
    EXPECT_EQ(PlaySoundFile("no such folder\\missing.wav"), 0);
}

TEST(PlaySoundFile, APathWithBlanksPlaysAndASecondCallRestarts) {
    if (::waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave output device on this machine";
    const std::string path = WriteWav();
    EXPECT_EQ(PlaySoundFile(path), 1);
    // No close comes between the two calls, so the second must cope with whatever the first left
    // open.
    EXPECT_EQ(PlaySoundFile(path), 1);
    ::mciSendStringA(("close \"" + path + "\"").c_str(), nullptr, 0, nullptr);
}
