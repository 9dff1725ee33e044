/*
 * Unpacks a zip archive held whole in memory into files below one folder. ExtractAll has
 * ReadDirectory list the entries, then passes each one that matches a pattern to ExtractEntry,
 * which normalises the name, lets Unpack produce and check the content in memory, and only then
 * touches the disk. A failed entry is counted and reported through Fail and does not end the run.
 * The folder and the stop flag take effect only if they are set before ExtractAll.
 */
#include "ZipExtractor.h"

#include "UnzipRecord.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>

namespace {

const uint32_t kEndSignature = 0x06054b50;
const uint32_t kCentralSignature = 0x02014b50;
const uint32_t kLocalSignature = 0x04034b50;
const size_t kEndSize = 22;
const size_t kCentralSize = 46;
const size_t kLocalSize = 30;
// The largest entry inflated into memory.
const size_t kMaxEntrySize = 512u * 1024u * 1024u;

// Zip numbers are stored low byte first; reading them byte by byte works at any alignment. The
// bytes 50 4b 03 04 give 0x04034b50 through Le32.
uint32_t Le16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t Le32(const unsigned char* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Creates every folder on the way to the file at relative path name below
// base ("" or a folder ending in a backslash, which exists).
bool MakeParents(const std::string& base, const std::string& name) {
    // Only parts followed by a backslash become folders: "a\b\c.txt" creates "a", then "a\b", and
    // leaves "c.txt" to the caller. An existing folder is no failure, since entries often share
    // one.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') continue;
        const std::string folder = base + name.substr(0, i);
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches the whole name, ignoring the case of ASCII letters only. A '*' tries the rest of the
// pattern at each remaining position, the end included: "*.txt" on "a.txt" fails at "a.txt" and
// succeeds at ".txt". It also runs across separators.
bool WildMatch(const char* spec, const char* name) {
    for (; *spec; ++spec, ++name) {
        if (*spec == '*') {
            for (const char* rest = name;; ++rest) {
                if (WildMatch(spec + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*spec != '?' && Fold(*spec) != Fold(*name)) return false;
    }
    return *name == 0;
}

} // namespace

ZipExtractor::ZipExtractor(std::vector<unsigned char> archive, Reporter report)
    : m_archive(std::move(archive)), m_report(std::move(report)) {}

// Returns the name with single backslashes and without empty or "." parts, or "" when it is
// refused: "a/./b//c.txt" becomes "a\b\c.txt", while a leading separator, a colon or a ".." part
// refuses it. A name with nothing left, such as "./", also gives "". A trailing separator is
// dropped, so callers must look at the original name to recognise a folder.
std::string ZipExtractor::SafeRelativeName(const std::string& name) {
    if (name.empty() || IsSeparator(name[0])) return "";
    if (name.find(':') != std::string::npos) return "";
    std::string out;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        const std::string part = name.substr(start, end - start);
        if (part == "..") return "";
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '\\';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

bool ZipExtractor::Matches(const std::string& spec, const std::string& name) {
    // WildMatch would demand a dot for "*.*" and so miss a name like "README".
    if (spec == "*.*" || spec == "*") return true;
    return WildMatch(spec.c_str(), name.c_str());
}

// The return value of 1 lets ExtractEntry report and return in one statement.
int ZipExtractor::Fail(int code, const std::string& message) {
    ++m_failures;
    if (m_report) m_report(code, message);
    return 1;
}

bool ZipExtractor::ReadDirectory(std::vector<Entry>& entries) {
    const size_t size = m_archive.size();
    if (size < kEndSize) return false;
    const unsigned char* data = m_archive.data();
    // The end record sits in the last 22 + 65,535 bytes.
    size_t end = size - kEndSize + 1;
    // The end record may be followed by a comment of up to 65,535 bytes, so the search runs
    // backwards from the last possible position. For 100,000 bytes it tries offsets 99,978 down to
    // 34,443.
    const size_t lowest = size > kEndSize + 0xFFFF ? size - kEndSize - 0xFFFF : 0;
    bool found = false;
    while (end-- > lowest) {
        if (Le32(data + end) == kEndSignature) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    const size_t count = Le16(data + end + 10);
    const size_t dirSize = Le32(data + end + 12);
    size_t at = Le32(data + end + 16);
    // Testing at > end first keeps the unsigned subtraction from wrapping; the same order is used
    // for each header below.
    if (at > end || dirSize > end - at) return false;
    for (size_t i = 0; i < count; ++i) {
        if (at > end || end - at < kCentralSize || Le32(data + at) != kCentralSignature)
            return false;
        const unsigned char* h = data + at;
        Entry e;
        e.m_flags = Le16(h + 8);
        e.m_method = Le16(h + 10);
        e.m_crc = Le32(h + 16);
        e.m_packedSize = Le32(h + 20);
        e.m_size = Le32(h + 24);
        const size_t nameLength = Le16(h + 28);
        const size_t extra = Le16(h + 30) + static_cast<size_t>(Le16(h + 32));
        e.m_localHeader = Le32(h + 42);
        // Name and extra fields must end before the end record; this has to hold before the name
        // is copied and at moves on.
        if (end - at - kCentralSize < nameLength + extra) return false;
        e.m_name.assign(reinterpret_cast<const char*>(h + kCentralSize), nameLength);
        entries.push_back(e);
        at += kCentralSize + nameLength + extra;
    }
    return true;
}

bool ZipExtractor::Unpack(const Entry& entry, std::vector<unsigned char>& out,
                          std::string& why) const {
    const size_t size = m_archive.size();
    const unsigned char* data = m_archive.data();
    // The comma expression stores the reason in why and returns false.
    if (entry.m_flags & 1) return why = "encrypted entry", false;
    if (entry.m_size > kMaxEntrySize) return why = "entry too large", false;
    if (entry.m_localHeader > size || size - entry.m_localHeader < kLocalSize ||
        Le32(data + entry.m_localHeader) != kLocalSignature)
        return why = "bad local header", false;
    const unsigned char* local = data + entry.m_localHeader;
    // The lengths come from the local header, as its extra field may differ in length from the one
    // in the central directory.
    const size_t skip = kLocalSize + Le16(local + 26) + static_cast<size_t>(Le16(local + 28));
    const size_t room = size - entry.m_localHeader;
    if (room < skip || room - skip < entry.m_packedSize) return why = "entry data cut short", false;
    const unsigned char* packed = local + skip;

    out.assign(entry.m_size, 0);
    if (entry.m_method == 0) {
        if (entry.m_packedSize != entry.m_size) return why = "stored size mismatch", false;
        if (entry.m_size) std::memcpy(out.data(), packed, entry.m_size);
    } else if (entry.m_method == 8) {
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // Negative window bits select raw deflate data, which is how zip stores it, without a zlib
        // header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return why = "inflate failed", false;
        // Gives inflate a valid output byte for an empty entry. If the stream does produce a byte,
        // produced is 1 instead of 0 and the entry fails.
        unsigned char spare = 0;
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = static_cast<uInt>(entry.m_packedSize);
        z.next_out = entry.m_size ? out.data() : &spare;
        z.avail_out = entry.m_size ? static_cast<uInt>(entry.m_size) : 1;
        const int result = inflate(&z, Z_FINISH);
        const size_t produced = entry.m_size ? entry.m_size - z.avail_out : 1 - z.avail_out;
        inflateEnd(&z);
        if (result != Z_STREAM_END || produced != entry.m_size)
            return why = "damaged compressed data", false;
    } else {
        return why = "unsupported method " + std::to_string(entry.m_method), false;
    }
    // For an empty entry crc32 returns its start value 0, so the directory must hold 0 too.
    const uLong crc = crc32(0, out.empty() ? Z_NULL : out.data(), static_cast<uInt>(out.size()));
    if (crc != entry.m_crc) return why = "CRC mismatch", false;
    return true;
}

void ZipExtractor::SetFolder(const std::string& folder) {
    m_folder = folder;
    // An empty folder stays empty, which makes targets relative to the current directory; "out"
    // becomes "out\".
    if (!m_folder.empty() && !IsSeparator(m_folder.back())) m_folder += '\\';
}

int ZipExtractor::ExtractEntry(const Entry& entry, bool overwrite) {
    const std::string name = SafeRelativeName(entry.m_name);
    if (name.empty()) return Fail(kUnzipRefusedName, "refused unsafe name: " + entry.m_name);
    const std::string target = m_folder + name;
    // back() needs a non-empty name, which the check on the normalised name has already ensured.
    const bool folder = IsSeparator(entry.m_name.back());
    std::vector<unsigned char> content;
    std::string why;
    // Done before any folder or file is created, so a damaged entry leaves an existing file
    // untouched.
    if (!Unpack(entry, content, why))
        return Fail(kUnzipDamagedEntry, "damaged entry " + entry.m_name + ": " + why);
    // The added backslash makes MakeParents create the entry's own folder as well.
    if (!MakeParents(m_folder, folder ? name + "\\" : name))
        return Fail(kUnzipWriteFailed, "cannot create the folder of " + entry.m_name);
    if (folder) return 0;
    // A file that is kept counts as success, not as a failure.
    if (!overwrite && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(kUnzipWriteFailed, "cannot create " + entry.m_name);
    DWORD written = 0;
    const bool ok =
        content.empty() ||
        (WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
         written == content.size());
    CloseHandle(file);
    if (!ok) {
        // Removes the partly written file; it can be deleted only after its handle is closed.
        DeleteFileA(target.c_str());
        return Fail(kUnzipWriteFailed, "cannot write " + entry.m_name);
    }
    return 0;
}

int ZipExtractor::ExtractAll(const std::vector<std::string>& specs, bool overwrite) {
    std::vector<Entry> entries;
    if (!ReadDirectory(entries)) {
        Fail(kUnzipBadArchive, "not a readable zip archive");
        return m_failures;
    }
    for (const Entry& e : entries) {
        // Looked at between entries: an entry is written whole or not at all.
        if (m_stop && *m_stop) return kUnzipStopped;
        bool wanted = false;
        for (const std::string& spec : specs)
            wanted = wanted || Matches(spec, e.m_name);
        // The result can be ignored because Fail has already added to m_failures.
        if (wanted) ExtractEntry(e, overwrite);
    }
    return m_failures;
}
