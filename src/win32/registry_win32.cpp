#include "win32/registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    }
    return HKEY_CURRENT_USER;
}

struct Key {
    HKEY h = nullptr;
    ~Key() {
        if (h) RegCloseKey(h);
    }
};

// Windows would take such a path or name only up to the NUL, reaching another key.
bool HasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace

RegistryRead Win32Registry::readString(RegistryRoot root, const std::string& key, const std::string& name) const {
    if (HasNul(key) || HasNul(name)) return {RegistryRead::State::Unreadable, {}};
    Key k;
    LONG rc = RegOpenKeyExW(RootKey(root), Wide(key).c_str(), 0, KEY_QUERY_VALUE, &k.h);
    if (rc == ERROR_FILE_NOT_FOUND) return {};
    if (rc != ERROR_SUCCESS) return {RegistryRead::State::Unreadable, {}};
    const std::wstring valueName = Wide(name);
    // The buffer grows to the value's size: a long value is read whole, never cut.
    std::vector<BYTE> data(512);
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD type = 0, size = static_cast<DWORD>(data.size());
        rc = RegQueryValueExW(k.h, valueName.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_FILE_NOT_FOUND) return {};
        if (rc == ERROR_MORE_DATA) {
            data.resize(size + sizeof(wchar_t));
            continue;
        }
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {RegistryRead::State::Unreadable, {}};
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        // Windows reads a string up to its first NUL: what follows is no part of the name a
        // key path would be built from.
        text.resize(std::min(text.size(), text.find(L'\0')));
        return {RegistryRead::State::Text, Utf8(text),
                type == REG_EXPAND_SZ ? RegistryTextKind::Expandable : RegistryTextKind::Plain};
    }
    return {RegistryRead::State::Unreadable, {}};
}

bool Win32Registry::writeString(RegistryRoot root, const std::string& key, const std::string& name,
                                const std::string& value, RegistryTextKind kind) {
    if (HasNul(key) || HasNul(name)) return false;
    Key k;
    if (RegCreateKeyExW(RootKey(root), Wide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k.h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::wstring text = Wide(value);
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with the NUL
    const DWORD type = kind == RegistryTextKind::Expandable ? REG_EXPAND_SZ : REG_SZ;
    return RegSetValueExW(k.h, Wide(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()), bytes) ==
           ERROR_SUCCESS;
}

bool Win32Registry::deleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    if (HasNul(key) || HasNul(name)) return false;
    Key k;
    LONG rc = RegOpenKeyExW(RootKey(root), Wide(key).c_str(), 0, KEY_SET_VALUE, &k.h);
    if (rc == ERROR_FILE_NOT_FOUND) return true;
    if (rc != ERROR_SUCCESS) return false;
    rc = RegDeleteValueW(k.h, Wide(name).c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool Win32Registry::deleteKey(RegistryRoot root, const std::string& key) {
    if (key.empty() || HasNul(key)) return false;  // never a whole root, nor a cut path
    const LONG rc = RegDeleteTreeW(RootKey(root), Wide(key).c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return false;
    // RegDeleteTree empties the key; the key itself goes with RegDeleteKey.
    const LONG rc2 = RegDeleteKeyW(RootKey(root), Wide(key).c_str());
    return rc2 == ERROR_SUCCESS || rc2 == ERROR_FILE_NOT_FOUND;
}

bool Win32Registry::keyExists(RegistryRoot root, const std::string& key) const {
    if (HasNul(key)) return false;
    Key k;
    return RegOpenKeyExW(RootKey(root), Wide(key).c_str(), 0, KEY_QUERY_VALUE, &k.h) == ERROR_SUCCESS;
}

}  // namespace lumvex::win
