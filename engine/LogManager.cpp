#include "LogManager.h"

#include "File.h"
#include "Text.h"

#include <cstdio>
#include <ctime>
#include <iostream>

namespace {

const DWORD kLookInterval = 60000;

std::string TimePrefix() {
    __time64_t now = _time64(nullptr);
    const tm* local = _localtime64(&now);
    char prefix[32] = {};
    if (local)
        std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d# ", local->tm_hour, local->tm_min,
                      local->tm_sec);
    return prefix;
}

void AppendLine(const std::string& path, const std::string& line) {
    File file(path, GENERIC_WRITE, File::kOpen | File::kCreate);
    file.SeekEnd(0);
    file.Write(line.data(), static_cast<unsigned>(line.size()));
}

} // namespace

LogManager::LogManager() : LogManager(std::string(), kLookInterval) {}

LogManager::LogManager(const std::string& folder, DWORD lookInterval)
    : lastLook_(GetTickCount()), writingOn_(false), folder_(folder), lookInterval_(lookInterval) {}

void LogManager::Write(const std::string& category, const std::string& message) {
    LockBase<CriticalSection> guard(&lock_);
    try {
        if (folder_.empty()) folder_ = GetModuleFolder();
        const DWORD now = GetTickCount();
        if (now - lastLook_ > lookInterval_) {
            writingOn_ = ProbeFileSize(folder_ + "write.log") != -1;
            lastLook_ = now;
        }
        const std::string prefix = TimePrefix();
        if (writingOn_) {
            const std::string line = prefix + message + "\r\n";
            AppendLine(SanitizeLogPath(folder_ + category + ".log"), line);
            AppendLine(folder_ + "TkClient.log", line);
        }
        std::cout << prefix << category << ": " << message << std::endl;
    } catch (const FileException&) {
        // A log file that cannot be written loses the line everywhere.
    }
}
