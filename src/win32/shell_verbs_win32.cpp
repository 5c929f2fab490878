#include "win32/shell_verbs_win32.h"

#include <shellapi.h>
#include <shlobj.h>

#include "win32/text_conv.h"

namespace lumvex::win {

bool Win32ShellVerbs::edit(const std::string& path) {
    const std::wstring file = Wide(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The viewer says itself when no editor starts; the shell's own error box would be a second one.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner_;
    info.lpVerb = L"edit";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

bool Win32ShellVerbs::showInFolder(const std::string& path) {
    // The item itself, not an "/select," command line: a path with a comma or blanks is
    // one item here, where the command line would split it.
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(Wide(path).c_str(), nullptr, &item, 0, nullptr)) || !item) return false;
    const HRESULT hr = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    CoTaskMemFree(item);
    return SUCCEEDED(hr);
}

}  // namespace lumvex::win
