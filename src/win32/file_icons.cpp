#include "win32/file_icons.h"

#include <shellapi.h>
#include <shlobj.h>

#include <map>
#include <string>

namespace lumvex::win {
namespace {

// User-interface thread only, like the panel that shows them.
std::map<std::wstring, unique_icon>& Kept() {
    static std::map<std::wstring, unique_icon> icons;
    return icons;
}

// The icon drawn at exactly `size` pixels where the shell names its source (its file and
// index); else the shell's small icon, or its large one scaled down to `size`.
unique_icon ShellIcon(const wchar_t* path, DWORD attributes, UINT flags, int size) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_ICONLOCATION | flags) && info.szDisplayName[0] &&
        wcscmp(info.szDisplayName, L"*") != 0) {
        HICON exact = nullptr;
        const UINT sizes = MAKELONG(size, size);
        if (SUCCEEDED(SHDefExtractIconW(info.szDisplayName, info.iIcon, 0, &exact, nullptr, sizes)) && exact)
            return unique_icon(exact);
    }
    const bool large = size > GetSystemMetrics(SM_CXSMICON);
    info = {};
    if (!SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_ICON | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON) | flags))
        return {};
    unique_icon icon(info.hIcon);
    if (!large) return icon;
    unique_icon scaled(static_cast<HICON>(CopyImage(icon.get(), IMAGE_ICON, size, size, 0)));
    return scaled ? std::move(scaled) : std::move(icon);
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

unique_icon SmallFileIcon(const std::wstring& path, int size) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return ShellIcon(L"file", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES, size);
    std::wstring key = KeyOf(path);
    if (key.empty()) return ShellIcon(path.c_str(), 0, 0, size);
    key += L":" + std::to_wstring(size);
    auto& kept = Kept();
    auto it = kept.find(key);
    if (it == kept.end()) {
        unique_icon icon = ShellIcon(path.c_str(), 0, 0, size);
        if (!icon) return {};
        it = kept.emplace(key, std::move(icon)).first;
    }
    return unique_icon(CopyIcon(it->second.get()));
}

void ForgetFileIcons() { Kept().clear(); }

}  // namespace lumvex::win
