#pragma once
// The fifteen flat picture buttons of the toolbar strip.
#include <windows.h>

#include <array>
#include <functional>

#include "core/app/layout.h"
#include "core/chrome/toolbar_rules.h"
#include "win32/handles.h"
#include "win32/window.h"

namespace lumvex::win {

class ToolbarButtonWindow;

class Toolbar {
public:
    Toolbar();
    ~Toolbar();
    // Builds the buttons inside `strip` at their designed places.
    bool Create(HWND strip, TwipsPerPixel tpp);
    void SetEnabled(int index, bool enabled);
    void SetChecked(int index, bool checked);
    bool IsChecked(int index) const;
    bool IsEnabled(int index) const;
    // One tick of the hover tracking (every 50 ms).
    void Track();
    // A click released inside button `index`.
    std::function<void(int index)> onClick;

private:
    friend class ToolbarButtonWindow;
    std::array<ToolbarButtonWindow*, kToolbarButtons> buttons_{};
    HWND strip_ = nullptr;
    HWND tooltip_ = nullptr;
};

}  // namespace lumvex::win
