#include "win32/file_icons.h"

#include <shellapi.h>

#include <map>

namespace lumvex::win {
namespace {

// User-interface thread only, like the panel that shows them.
std::map<std::wstring, unique_icon>& Kept() {
    static std::map<std::wstring, unique_icon> icons;
    return icons;
}

unique_icon ShellIcon(const wchar_t* path, DWORD attributes, UINT flags) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | flags)) return {};
    return unique_icon(info.hIcon);
}

// The lower-case extension with its dot when the icon can be kept for it; empty otherwise.
std::wstring KeyOf(const std::wstring& path) {
    const size_t dot = path.find_last_of(L".\\/");
    if (dot == std::wstring::npos || path[dot] != L'.') return {};
    std::wstring ext = path.substr(dot);
    CharLowerBuffW(ext.data(), static_cast<DWORD>(ext.size()));
    return ext == L".ico" || ext == L".cur" ? std::wstring() : ext;
}

}  // namespace

unique_icon SmallFileIcon(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return ShellIcon(L"file", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
    const std::wstring key = KeyOf(path);
    if (key.empty()) return ShellIcon(path.c_str(), 0, 0);
    auto& kept = Kept();
    auto it = kept.find(key);
    if (it == kept.end()) {
        unique_icon icon = ShellIcon(path.c_str(), 0, 0);
        if (!icon) return {};
        it = kept.emplace(key, std::move(icon)).first;
    }
    return unique_icon(CopyIcon(it->second.get()));
}

void ForgetFileIcons() { Kept().clear(); }

}  // namespace lumvex::win
