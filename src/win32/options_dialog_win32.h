#pragma once
// The options dialog "设置" built from code over the modal dialog base.
#include <windows.h>

#include "platform/options_dialog.h"

namespace lumvex::win {

// Control ids of the dialog: e2e tests find its controls by them.
enum OptionsControlId : int {
    kIdOptAlwaysOnTop = 1201,
    kIdOptPlayGif = 1202,
    kIdOptListRecent = 1203,
    kIdOptFullPath = 1204,
    kIdOptSaveSize = 1205,
    kIdOptBrowse = 1206,
    kIdOptBackColor = 1207,
    kIdOptInterval = 1208,
    kIdOptIntervalUnit = 1209,
    kIdOptPlayType = 1210,
    kIdOptAutoHideMouse = 1211,
    kIdOptAutoFullScr = 1212,
};

class Win32OptionsDialog : public OptionsDialog {
public:
    explicit Win32OptionsDialog(HWND owner) : owner_(owner) {}
    std::optional<OptionsValues> run(const OptionsValues& values, bool topMost,
                                     const std::function<std::string(const OptionsValues&)>& check) override;

private:
    HWND owner_;
};

}  // namespace lumvex::win
