#pragma once
// The common Open dialog, the folder browser and the go-to box.
#include <windows.h>

#include <functional>
#include <span>
#include <string>

#include "platform/ui_types.h"

namespace lumvex::win {

// The type list of the common file dialogs: each description and its patterns, each ended
// by a NUL, and one more NUL at the end.
std::wstring FilterText(std::span<const FileFilter> filters);
// The chosen file's full path, or empty text.
std::wstring ShowOpenDialog(HWND owner, const std::wstring& title, std::span<const FileFilter> filters);
// The chosen folder's path, or empty text (also for an item without a file-system path).
std::wstring BrowseForFolder(HWND owner, const std::wstring& title);
// "定位": `onOk` receives the typed text and answers whether the box may close; when it
// may not, `refusal` is shown in a message box owned by the dialog.
void RunGoToDialog(HWND owner, bool topMost, const std::wstring& refusal,
                   const std::function<bool(const std::string&)>& onOk);

}  // namespace lumvex::win
