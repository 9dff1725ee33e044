// Portable equivalents of the Windows services of LobbyPlatform.h, following
// the private-profile rules the lobby relies on: "[section]" lines, "key=value"
// lines, names compared without case and surrounding blanks, values trimmed
// and stripped of one pair of enclosing quotes, at most 511 characters.
#include "SystemSeam.h"

#include <chrono>
#include <fstream>
#include <vector>

#include <limits.h>
#include <unistd.h>

namespace systemseam {
namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Both names are trimmed, so a key asked for as "content " matches a line "content=...". Only the
// letters A to Z are folded.
bool SameName(const std::string& a, const std::string& b) {
    std::string x = Trim(a), y = Trim(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        char c = x[i], d = y[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (d >= 'A' && d <= 'Z') d = static_cast<char>(d - 'A' + 'a');
        if (c != d) return false;
    }
    return true;
}

// Reads in binary and drops one '\r' from the end of a line, so files with either line ending give
// the same lines. A file that cannot be opened gives no lines and sets exists to false.
std::vector<std::string> ReadLines(const std::string& path, bool* exists) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    *exists = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "[name]" -> true with the name.
bool SectionLine(const std::string& line, std::string* name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t[0] != '[') return false;
    // Text after the first ']' is ignored: "[a] x" names section a.
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = t.substr(1, close - 1);
    return true;
}

// "key=value" -> true with both parts (untrimmed).
bool KeyLine(const std::string& line, std::string* key, std::string* value) {
    // Splits at the first '=', so a value may hold more of them: "a=b=c" gives "a" and "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = line.substr(0, eq);
    *value = line.substr(eq + 1);
    return true;
}

} // namespace

std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(path, &exists);
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        // Headings are tested before keys, so "[a=b]" starts a section and is not read as a key.
        if (SectionLine(line, &name)) {
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection || !KeyLine(line, &k, &v) || !SameName(k, key)) continue;
        v = Trim(v);
        // The size check keeps a lone quote character from counting as both ends of a pair.
        if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
            v = v.substr(1, v.size() - 2);
        // Cut after the quotes are removed, so they do not use up any of the 511 characters.
        if (v.size() > 511) v.resize(511);
        return v;
    }
    return std::string();
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(path, &exists);
    const std::string entry = Trim(key) + "=" + value;
    bool inSection = false, written = false;
    size_t sectionEnd = std::string::npos; // index after the last line of the section
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name, k, v;
        if (SectionLine(lines[i], &name)) {
            // The next heading ends the search, so a new key goes into the first section of that
            // name.
            if (inSection) break;
            inSection = SameName(name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        // Blank lines do not move the insertion point. With "[a]", "x=1", "" and "[b]" it is 2, so
        // a new key lands right after "x=1" and the blank line still separates the sections.
        if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
        if (KeyLine(lines[i], &k, &v) && SameName(k, key)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        // No heading matched, which includes an absent file: the section and its key go at the
        // end.
        if (sectionEnd == std::string::npos) {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    // Opening truncates the file, so this must come after all lines have been read and edited.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& line : lines)
        out << line << "\r\n";
    // Flushed before the result is taken, so that an error in writing out buffered text is
    // reported too.
    return static_cast<bool>(out.flush());
}

uint32_t TickCount() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps to 0 after 4294967295.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return std::string();
    // readlink adds no terminating NUL, so the string is built from the returned length.
    std::string path(buffer, static_cast<size_t>(n));
    // The '/' is kept: "/opt/app/lobby" gives "/opt/app/".
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(255);
    while (!getcwd(buffer.data(), buffer.size())) {
        // Any failure is retried with twice the space, from 255 bytes up to 130560; if that fails
        // too, the result is empty.
        if (buffer.size() > 65536) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace systemseam
