#pragma once
// Full screen: the picture alone on the whole screen, and back to the window it came from.
#include "core/app/context.h"
#include "platform/geometry.h"

namespace lumvex {

// Where the window goes so that the viewing area, `area` pixels at screen point `origin`,
// covers exactly a screen of `screen` pixels: the frame and strips lie off the screen.
PixelRect FullScreenRect(PixelRect window, PixelPoint origin, PixelSize area, PixelSize screen);

class FullScreen {
public:
    explicit FullScreen(ViewerContext& ctx) : ctx_(ctx) {}

    void Toggle();
    void OnDoubleClick() { Toggle(); }
    void OnMiddleButton() { Toggle(); }

private:
    void Enter();
    void Leave();

    ViewerContext& ctx_;
    PixelRect restoreRect_;
};

}  // namespace lumvex
