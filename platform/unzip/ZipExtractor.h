// ZipExtractor: reads a zip archive from memory and writes the entries that
// match a wildcard pattern below a folder (the current working directory
// unless one is given).
// Stored and deflated entries; an entry is written only once it has been
// inflated whole and its size and CRC-32 match. Entry names that are absolute,
// carry a drive or have a ".." part are refused.
//
// Threads: one object per call, used by one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ZipExtractor {
public:
    // Receives each failure: an UnzipErrorCode and a message.
    typedef std::function<void(int code, const std::string& message)> Reporter;

    ZipExtractor(std::vector<unsigned char> archive, Reporter report);

    // The folder the entries land in (the current working directory while
    // none is set).
    void SetFolder(const std::string& folder);
    // A flag set from another thread to stop before the next entry.
    void SetStopFlag(const volatile long* stop) { m_stop = stop; }

    // Extracts every entry that matches one of specs ("*.*" matches all);
    // existing files are replaced when overwrite is set and kept otherwise.
    // Returns the number of failures reported (0: every entry landed), or
    // kUnzipStopped when the stop flag ended it early.
    int ExtractAll(const std::vector<std::string>& specs, bool overwrite);

    // The name as a relative path with backslashes, or "" when it must not be
    // written (absolute, drive, ".." part, empty).
    static std::string SafeRelativeName(const std::string& name);
    // DOS wildcard match, ASCII letters folded; "*.*" matches every name.
    static bool Matches(const std::string& spec, const std::string& name);

private:
    struct Entry {
        std::string m_name;
        unsigned m_flags = 0;
        unsigned m_method = 0;
        unsigned long m_crc = 0;
        size_t m_packedSize = 0;
        size_t m_size = 0;
        size_t m_localHeader = 0;
    };

    bool ReadDirectory(std::vector<Entry>& entries);
    int ExtractEntry(const Entry& entry, bool overwrite);
    bool Unpack(const Entry& entry, std::vector<unsigned char>& out, std::string& why) const;
    int Fail(int code, const std::string& message);

    std::vector<unsigned char> m_archive;
    Reporter m_report;
    std::string m_folder; // "" or a folder ending in a backslash
    const volatile long* m_stop = nullptr;
    int m_failures = 0;
};
