/*
 * Sends each log line through one locked path: look for the marker file when the interval has
 * passed, take the time once, append to the two files if writing is on, then print. The prefix is
 * shared, so the same line carries the same time everywhere.
 */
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
    // A null result means the time could not be converted; the line then goes out without a
    // prefix.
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
    : m_lastLook(GetTickCount()), m_writingOn(false), m_folder(folder),
      m_lookInterval(lookInterval) {}

void LogManager::Write(const std::string& category, const std::string& message) {
    LockBase<CriticalSection> guard(&m_lock);
    try {
        if (m_folder.empty()) m_folder = GetModuleFolder();
        const DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
        // gives 512 ms.
        if (now - m_lastLook > m_lookInterval) {
            m_writingOn = ProbeFileSize(m_folder + "write.log") != -1;
            m_lastLook = now;
        }
        const std::string prefix = TimePrefix();
        if (m_writingOn) {
            const std::string line = prefix + message + "\r\n";
            AppendLine(SanitizeLogPath(m_folder + category + ".log"), line);
            AppendLine(m_folder + "TkClient.log", line);
        }
        std::cout << prefix << category << ": " << message << std::endl;
    } catch (const FileException&) {
        // A log file that cannot be written loses the line everywhere.
    }
}
