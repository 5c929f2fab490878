/*
 * Reports the running module's path without truncation, copies type icons stored as CUSTOM
 * resources into byte vectors, and tells the shell that file associations changed.
 */
#include "win32/shell_registration_win32.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "win32/file_icons.h"
#include "win32/res/resource.h"
#include "win32/text_conv.h"

namespace lumvex::win {

std::string Win32ShellRegistration::exePath() const {
    // The buffer grows until the whole path fits: a long path is never cut short.
    std::wstring buf(MAX_PATH, L'\0');
    // The sizes tried are 260, 520, up to 33280 on the eighth attempt; a longer path returns
    // empty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A count equal to the buffer size means the path was cut short.
        if (n < buf.size()) return Utf8(buf.substr(0, n));
        buf.resize(buf.size() * 2);
    }
    return {};
}

std::vector<std::uint8_t> Win32ShellRegistration::typeIconBytes(int bit) const {
    // Ids outside the range from IDR_TYPE_ICON_BASE to IDR_TYPE_ICON_LAST give an empty vector.
    if (bit < 0 || IDR_TYPE_ICON_BASE + bit > IDR_TYPE_ICON_LAST) return {};
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(self, MAKEINTRESOURCEW(IDR_TYPE_ICON_BASE + bit), L"CUSTOM");
    if (!res) return {};
    HGLOBAL data = LoadResource(self, res);
    const DWORD size = SizeofResource(self, res);
    const auto* bytes = data ? static_cast<const std::uint8_t*>(LockResource(data)) : nullptr;
    if (!bytes || size == 0) return {};
    // The bytes are copied into the vector, not kept as a view of the resource.
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

void Win32ShellRegistration::notifyAssocChanged() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    ForgetFileIcons();  // the types' icons may be others now
}

}  // namespace lumvex::win
