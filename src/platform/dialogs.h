#pragma once
// The modal boxes and dialogs the viewer asks the user through.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_types.h"

namespace lumvex {

struct Dialogs {
    virtual ~Dialogs() = default;

    // A message box with the application's title as caption.
    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;
    // A path, or empty text when cancelled or when the dialog could not be shown.
    virtual std::string showOpenDialog(const std::string& title, std::span<const FileFilter> filters) = 0;
    virtual std::string browseForFolder(const std::string& title) = 0;
    // The modal go-to box; `onOk` gets its text and answers whether the box may close.
    // When it may not, the box shows `refusal` in a message box of its own and gives the
    // focus back to its text.
    virtual void runGoToDialog(bool topMost, const std::string& refusal,
                               const std::function<bool(const std::string&)>& onOk) = 0;
    virtual void showHotkeyDialog(bool topMost, const std::vector<std::string>& lines) = 0;
    virtual void showAboutDialog(bool topMost, const std::string& versionText) = 0;
};

}  // namespace lumvex
