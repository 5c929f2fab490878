#pragma once
// The options dialog "设置": every control's value in, the edited values out.
#include <functional>
#include <optional>
#include <string>

namespace lumvex {

struct OptionsValues {
    bool alwaysOnTop = false;
    bool playGif = false;
    bool listRecent = false;
    bool listFullPath = false;  // its box is enabled only while listRecent is ticked
    bool saveSize = false;
    int browse = 0;             // index in the browse list
    int backColor = 0;          // index in the colour list
    std::string interval;       // the interval box's text
    int intervalUnit = 0;       // 0 seconds, 1 minutes, 2 hours
    int playType = 0;           // 0 in order, 1 at random
    bool autoHideMouse = false;
    bool autoFullScr = false;
    friend bool operator==(const OptionsValues&, const OptionsValues&) = default;
};

struct OptionsDialog {
    virtual ~OptionsDialog() = default;
    // Modal over the main window, filled from `values`, topmost exactly when `topMost`.
    // OK hands the edited values to `check`: an empty answer closes the dialog with them;
    // any other answer is shown by the dialog as a warning, the focus goes back to the
    // interval box and the dialog stays open. nullopt when cancelled or closed.
    virtual std::optional<OptionsValues> run(const OptionsValues& values, bool topMost,
                                             const std::function<std::string(const OptionsValues&)>& check) = 0;
};

}  // namespace lumvex
