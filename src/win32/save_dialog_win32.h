/*
 * Declares the Windows SaveDialog whose askSavePath answers a SaveDialogRequest, keeping the owner
 * window handle it was constructed with.
 */
#pragma once
// The common save dialog.
#include <windows.h>

#include "platform/save_dialog.h"

namespace lumvex::win {

class Win32SaveDialog : public SaveDialog {
public:
    explicit Win32SaveDialog(HWND owner) : owner_(owner) {}
    SaveDialogAnswer askSavePath(const SaveDialogRequest& request) override;

private:
    HWND owner_;
};

}  // namespace lumvex::win
