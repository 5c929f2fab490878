#pragma once
// The fifteen flat picture buttons of the toolbar strip, their three looks (normal,
// disabled relief, checked dither inside a sunken frame) and the hover frame.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/layout.h"
#include "core/chrome/toolbar_looks.h"
#include "core/chrome/toolbar_rules.h"
#include "win32/controls.h"
#include "win32/handles.h"
#include "win32/window.h"

namespace lumvex::win {

class ToolbarButtonWindow;

// Window ids in the strip: button i is kIdToolButtonBase + i; the hover frame is
// kIdToolFrameBase and check frame n is kIdToolFrameBase + n.
inline constexpr int kIdToolButtonBase = 2000;
inline constexpr int kIdToolFrameBase = 2100;

class Toolbar {
public:
    Toolbar();
    ~Toolbar();
    // Builds the buttons inside `strip` at their designed places for `dpi`.
    bool Create(HWND strip, int dpi);
    // The window moved to a monitor of another DPI: buttons, frames and pictures again.
    void SetDpi(int dpi);
    void SetEnabled(int index, bool enabled);
    void SetChecked(int index, bool checked);
    bool IsChecked(int index) const;
    bool IsEnabled(int index) const;
    // One tick of the hover tracking (every 50 ms).
    void Track();
    // A click released inside button `index`.
    std::function<void(int index, PixelPoint at)> onClick;
    // The screen point of `at` inside button `index`.
    POINT ToScreen(int index, PixelPoint at) const;

private:
    friend class ToolbarButtonWindow;
    void OnPress(int index);
    void OnRelease(int index, int mouseButton, PixelPoint at, bool pressedHere);
    RECT ButtonRect(int index) const;
    RECT FrameRect(int index) const;
    void LoadPictures();
    bool Valid(int index) const;

    std::array<std::unique_ptr<ToolbarButtonWindow>, kToolbarButtons> buttons_;
    std::array<unique_bitmap, kToolbarButtons> pictures_;  // the designed pictures to return to
    CheckFrames checks_{kToolbarButtons};
    std::vector<std::unique_ptr<Panel>> checkFrames_;  // by frame number; [0] stays empty
    Panel hover_;
    int hotButton_ = -1;
    int dpi_ = kDesignDpi;
    HWND strip_ = nullptr;
    HWND tooltip_ = nullptr;
};

}  // namespace lumvex::win
