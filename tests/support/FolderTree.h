// File helpers of the tests: a folder's contents as a set of relative names,
// and a whole file as bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace testfiles {

// Every file and folder below root, relative, with "/" (folders end in
// "/"); empty when root does not exist.
inline std::set<std::string> Tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::set<std::string> names;
    if (!fs::exists(root)) return names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
    return names;
}

// The file's bytes ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testfiles
