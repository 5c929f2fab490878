#include "core/view/full_screen.h"

#include "core/util/step.h"

namespace lumvex {

PixelRect FullScreenRect(PixelRect window, PixelPoint origin, PixelSize area, PixelSize screen) {
    return {window.left - origin.x, window.top - origin.y, window.width - area.width + screen.width,
            window.height - area.height + screen.height};
}

void FullScreen::Toggle() {
    ctx_.state.FullScreenOn = !ctx_.state.FullScreenOn;
    chrome_.ApplyChecks();
    if (ctx_.state.FullScreenOn) Enter();
    else Leave();
    Step([&] { view_.ImageCenter(); });
    Step([&] { ctx_.ports.window.processPendingEvents(); });
}

// Every step is on its own: a failing style change still leaves the window moved.
void FullScreen::Enter() {
    WindowPort& w = ctx_.ports.window;
    Step([&] { restoreRect_ = w.windowRect(); });
    Step([&] { w.setFrameless(true); });
    Step([&] {
        // Measured for the client size the frameless window has now.
        const PixelRect area = ComputeMainLayout(w.clientSize(), ctx_.tpp()).viewArea;
        w.moveWindow(FullScreenRect(w.windowRect(), ctx_.ports.imageBox.viewAreaOrigin(), {area.width, area.height},
                                    w.screenSize()));
    });
    Step([&] { frame_.ResizeControl(); });
    Step([&] { w.setTopMost(true); });
}

void FullScreen::Leave() {
    WindowPort& w = ctx_.ports.window;
    Step([&] { w.setFrameless(false); });
    Step([&] { w.moveWindow(restoreRect_); });
    Step([&] { frame_.ResizeControl(); });
    // The open pipeline left the title alone while full screen.
    Step([&] {
        if (!ctx_.state.CurrentFile.empty()) frame_.SetWinTitle();
    });
    // A change of always-on-top made while full screen takes effect now.
    Step([&] { w.setTopMost(ctx_.settings.AlwaysOnTop); });
}

}  // namespace lumvex
