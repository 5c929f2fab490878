#include "core/view/full_screen.h"

#include "core/app/viewer_app.h"
#include "core/util/step.h"

namespace lumvex {

PixelRect FullScreenRect(PixelRect window, PixelPoint origin, PixelSize area, PixelSize screen) {
    return {window.left - origin.x, window.top - origin.y, window.width - area.width + screen.width,
            window.height - area.height + screen.height};
}

void FullScreen::Toggle() {
    ctx_.state.FullScreenOn = !ctx_.state.FullScreenOn;
    ctx_.app.chrome().ApplyChecks();
    if (ctx_.state.FullScreenOn) Enter();
    else Leave();
    Step([&] { ctx_.app.view().ImageCenter(); });
    Step([&] { ctx_.ports.window.processPendingEvents(); });
}

void FullScreen::EnterForShow() {
    if (ctx_.state.FullScreenOn) return;
    // Marked first: entering lets queued events run, and a stop among them must find the mark.
    showsOwn_ = true;
    Toggle();
}

void FullScreen::LeaveShowsOwn() {
    if (showsOwn_ && ctx_.state.FullScreenOn) Toggle();
    showsOwn_ = false;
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
    Step([&] { ctx_.app.frame().ResizeControl(); });
    Step([&] { w.setTopMost(true); });
}

void FullScreen::Leave() {
    showsOwn_ = false;
    WindowPort& w = ctx_.ports.window;
    Step([&] { w.setFrameless(false); });
    Step([&] { w.moveWindow(restoreRect_); });
    Step([&] { ctx_.app.frame().ResizeControl(); });
    // The open pipeline left the title alone while full screen.
    Step([&] {
        if (!ctx_.state.CurrentFile.empty()) ctx_.app.frame().SetWinTitle();
    });
    // A change of always-on-top made while full screen takes effect now.
    Step([&] { w.setTopMost(ctx_.settings.AlwaysOnTop); });
}

}  // namespace lumvex
