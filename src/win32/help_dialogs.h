#pragma once
// The Help menu's two dialogs.
#include <windows.h>

#include <string>
#include <vector>

namespace lumvex::win {

// "快捷键": the shortcut list and "关闭".
void ShowHotkeyDialog(HWND owner, bool topMost, const std::vector<std::wstring>& lines);
// "关于": the title area with the program's icon and name, the version line and "确定".
void ShowAboutDialog(HWND owner, bool topMost, const std::wstring& versionText);

}  // namespace lumvex::win
