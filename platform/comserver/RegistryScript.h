// Registration tables and the code that writes them into the registry and
// takes them out again.
//
// A table is a tree of keys below one root key. Each key names how
// unregistration treats it:
//   - Normal: its listed values are deleted, then its listed subkeys, then the
//     key itself when nothing else is left in it;
//   - NoRemove: never deleted (only walked for its subkeys);
//   - ForceRemove: deleted with everything below it, and on registration
//     deleted first, so that it is written afresh.
// Texts (key names and string data) may hold replacements written %NAME%,
// replaced before use. Every call works in the registry view of the module's
// own bitness (a 32-bit module under 64-bit Windows writes the 32-bit view).
//
//     CRegistryScript script;
//     script.AddReplacement("APPID", "{...}");
//     HRESULT hr = script.Register(HKEY_CLASSES_ROOT, keys);
//
// Called on the thread that registers; keeps no state besides the
// replacements.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

enum class RegKeyMode { Normal, NoRemove, ForceRemove };

// One value of a key: a null name is the key's default value.
struct RegValueEntry {
    const char* m_name;
    DWORD m_type; // REG_SZ or REG_DWORD
    const char* m_text;
    DWORD m_number;
};

struct RegKeyEntry {
    std::string m_name;
    RegKeyMode m_mode;
    std::vector<RegValueEntry> m_values;
    std::vector<RegKeyEntry> m_subkeys;
};

class CRegistryScript {
public:
    void AddReplacement(const std::string& name, const std::string& text);

    // Writes every key and value below root. Answers S_OK or the failure of
    // the first key or value that could not be written.
    HRESULT Register(HKEY root, const std::vector<RegKeyEntry>& keys) const;
    // Takes the keys out as their modes say. Keys that do not exist are no
    // failure; answers S_OK or the first failure.
    HRESULT Unregister(HKEY root, const std::vector<RegKeyEntry>& keys) const;

    std::string Expand(const std::string& text) const;

private:
    HRESULT RegisterKey(HKEY parent, const RegKeyEntry& key) const;
    HRESULT UnregisterKey(HKEY parent, const RegKeyEntry& key) const;

    std::vector<std::pair<std::string, std::string>> m_replacements;
};
