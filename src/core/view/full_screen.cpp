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
    Step(ctx_.ports.log, "full screen: centre image", [&] { view_.ImageCenter(); });
    Step(ctx_.ports.log, "full screen: pending events", [&] { ctx_.ports.window.processPendingEvents(); });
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
    Step(ctx_.ports.log, "enter full screen: keep window rectangle", [&] { restoreRect_ = w.windowRect(); });
    Step(ctx_.ports.log, "enter full screen: remove frame", [&] { w.setFrameless(true); });
    Step(ctx_.ports.log, "enter full screen: cover screen", [&] {
        // Measured for the client size the frameless window has now.
        const PixelRect area = ComputeMainLayout(w.clientSize(), w.dpi()).viewArea;
        w.moveWindow(FullScreenRect(w.windowRect(), ctx_.ports.imageBox.viewAreaOrigin(), {area.width, area.height},
                                    w.screenSize()));
    });
    Step(ctx_.ports.log, "enter full screen: ResizeControl", [&] { frame_.ResizeControl(); });
    Step(ctx_.ports.log, "enter full screen: topmost", [&] { w.setTopMost(true); });
}

void FullScreen::Leave() {
    showsOwn_ = false;
    WindowPort& w = ctx_.ports.window;
    Step(ctx_.ports.log, "leave full screen: restore frame", [&] { w.setFrameless(false); });
    Step(ctx_.ports.log, "leave full screen: restore window rectangle", [&] { w.moveWindow(restoreRect_); });
    Step(ctx_.ports.log, "leave full screen: ResizeControl", [&] { frame_.ResizeControl(); });
    // The open pipeline left the title alone while full screen.
    Step(ctx_.ports.log, "leave full screen: SetWinTitle", [&] {
        if (!ctx_.state.CurrentFile.empty()) frame_.SetWinTitle();
    });
    // A change of always-on-top made while full screen takes effect now.
    Step(ctx_.ports.log, "leave full screen: topmost as set", [&] { w.setTopMost(ctx_.settings.AlwaysOnTop); });
}

}  // namespace lumvex
