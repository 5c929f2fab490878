#pragma once
// Full screen: the picture alone on the whole screen, and back to the window it came from.
#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/chrome/chrome.h"
#include "core/view/image_view.h"
#include "platform/geometry.h"

namespace lumvex {

// Where the window goes so that the viewing area, `area` pixels at screen point `origin`,
// covers exactly a screen of `screen` pixels: the frame and strips lie off the screen.
PixelRect FullScreenRect(PixelRect window, PixelPoint origin, PixelSize area, PixelSize screen);

class FullScreen {
public:
    FullScreen(ViewerContext& ctx, MainFrame& frame, ImageView& view, Chrome& chrome)
        : ctx_(ctx), frame_(frame), view_(view), chrome_(chrome) {}

    void Toggle();
    void OnDoubleClick() { Toggle(); }
    void OnMiddleButton() { Toggle(); }
    // A slideshow's own full screen: marked as the show's until it is left by any path, so
    // that the show's stop ends it and never one the user entered by hand.
    void EnterForShow();
    void LeaveShowsOwn();

private:
    void Enter();
    void Leave();

    ViewerContext& ctx_;
    MainFrame& frame_;
    ImageView& view_;
    Chrome& chrome_;
    PixelRect restoreRect_;
    bool showsOwn_ = false;  // entered by a slideshow and not left since
};

}  // namespace lumvex
