// The tests' stand-in for the outside updater: records that it ran, with its
// command line and working folder, beside itself, and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof(current), current);
    if (FILE* out = std::fopen((folder + "updater-ran.txt").c_str(), "wb")) {
        std::fprintf(out, "args:");
        for (int i = 1; i < argc; ++i)
            std::fprintf(out, " %s", argv[i]);
        std::fprintf(out, "\ncwd: %s\n", current);
        std::fclose(out);
    }
    return 0;
}
