/*
 * Walks a table of keys recursively to write it into the registry or take it out, expanding each
 * key name on the way and passing the opened key down as the parent of its subkeys. Registering
 * stops at the first failure and leaves in place what was already written; unregistering carries
 * on past failures and reports the first. Replacements have to be added before either call, since
 * texts are expanded only when the walk reaches them.
 */
#include "RegistryScript.h"

namespace {

// A failed query counts as not empty, so that a key whose content is unknown is kept.
bool KeyIsEmpty(HKEY key) {
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    return subkeys == 0 && values == 0;
}

bool IsMissing(LONG error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

void CRegistryScript::AddReplacement(const std::string& name, const std::string& text) {
    m_replacements.emplace_back("%" + name + "%", text);
}

// Replacements apply in the order they were added, so a text may use a later name: with A as
// "x%B%" and then B as "1", "%A%" becomes "x1".
std::string CRegistryScript::Expand(const std::string& text) const {
    std::string out = text;
    for (const auto& [name, value] : m_replacements) {
        // The search resumes behind the inserted text; otherwise a value containing its own name
        // would be replaced without end.
        for (size_t at = out.find(name); at != std::string::npos;
             at = out.find(name, at + value.size()))
            out.replace(at, name.size(), value);
    }
    return out;
}

HRESULT CRegistryScript::Register(HKEY root, const std::vector<RegKeyEntry>& keys) const {
    for (const RegKeyEntry& key : keys) {
        HRESULT hr = RegisterKey(root, key);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT CRegistryScript::Unregister(HKEY root, const std::vector<RegKeyEntry>& keys) const {
    HRESULT first = S_OK;
    for (const RegKeyEntry& key : keys) {
        HRESULT hr = UnregisterKey(root, key);
        if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    }
    return first;
}

HRESULT CRegistryScript::RegisterKey(HKEY parent, const RegKeyEntry& key) const {
    const std::string name = Expand(key.m_name);
    if (key.m_mode == RegKeyMode::ForceRemove) {
        // A first registration finds nothing to delete, so a missing key is no failure.
        LONG error = RegDeleteTreeA(parent, name.c_str());
        if (error != ERROR_SUCCESS && !IsMissing(error)) return HRESULT_FROM_WIN32(error);
    }
    HKEY handle = nullptr;
    LONG error = RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &handle, nullptr);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);

    HRESULT hr = S_OK;
    for (const RegValueEntry& value : key.m_values) {
        if (value.m_type == REG_DWORD) {
            error = RegSetValueExA(handle, value.m_name, 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&value.m_number),
                                   sizeof(value.m_number));
        } else {
            // The size passed below includes the terminating null that REG_SZ data carries: "abc"
            // is written as 4 bytes.
            const std::string text = Expand(value.m_text);
            error = RegSetValueExA(handle, value.m_name, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1));
        }
        if (error != ERROR_SUCCESS) {
            hr = HRESULT_FROM_WIN32(error);
            break;
        }
    }
    // Subkeys are written only after all values succeeded; the handle is closed on either outcome.
    for (size_t i = 0; SUCCEEDED(hr) && i < key.m_subkeys.size(); ++i)
        hr = RegisterKey(handle, key.m_subkeys[i]);
    RegCloseKey(handle);
    return hr;
}

HRESULT CRegistryScript::UnregisterKey(HKEY parent, const RegKeyEntry& key) const {
    const std::string name = Expand(key.m_name);
    // The whole tree goes at once, so the entry's own values and subkeys are not looked at.
    if (key.m_mode == RegKeyMode::ForceRemove) {
        LONG error = RegDeleteTreeA(parent, name.c_str());
        return error == ERROR_SUCCESS || IsMissing(error) ? S_OK : HRESULT_FROM_WIN32(error);
    }
    HKEY handle = nullptr;
    LONG error = RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &handle);
    if (IsMissing(error)) return S_OK;
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);

    HRESULT first = S_OK;
    // Subkeys go before the key itself, because RegDeleteKeyA refuses a key that still has any.
    for (const RegKeyEntry& subkey : key.m_subkeys) {
        HRESULT hr = UnregisterKey(handle, subkey);
        if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    }
    // Leaves before the value loop, so values listed for such a key stay too.
    if (key.m_mode == RegKeyMode::NoRemove) {
        RegCloseKey(handle);
        return first;
    }
    for (const RegValueEntry& value : key.m_values) {
        error = RegDeleteValueA(handle, value.m_name);
        if (error != ERROR_SUCCESS && !IsMissing(error) && SUCCEEDED(first))
            first = HRESULT_FROM_WIN32(error);
    }
    // Anything the table does not list keeps the key alive, and that is not reported as a failure.
    const bool empty = KeyIsEmpty(handle);
    RegCloseKey(handle);
    if (empty) {
        error = RegDeleteKeyA(parent, name.c_str());
        if (error != ERROR_SUCCESS && !IsMissing(error) && SUCCEEDED(first))
            first = HRESULT_FROM_WIN32(error);
    }
    return first;
}
