#pragma once
// The slideshow: the folder shown picture by picture on a timer; any key or mouse
// movement makes the current picture stay its full interval again. It also hides the
// cursor while the show runs quietly.
#include "core/app/context.h"
#include "core/app/viewer_events.h"
#include "core/browse/browsing.h"
#include "core/chrome/chrome.h"
#include "core/view/full_screen.h"
#include "core/view/image_view.h"

namespace lumvex {

// The index of the next slide: the following one (wrapping), or the whole part of r times
// the count at random, the current one included.
int32_t NextSlideIndex(bool random, double r, int32_t current, int32_t count);

class Slideshow {
public:
    Slideshow(ViewerContext& ctx, Chrome& chrome, FullScreen& fullScreen, const ImageView& view, Browsing& browsing)
        : ctx_(ctx), chrome_(chrome), fullScreen_(fullScreen), view_(view), browsing_(browsing) {}

    void Toggle();
    // A message the thread's hook saw while the slideshow runs.
    void OnUserActivity(const HookEvent& e);
    // One second of the play timer.
    void OnTick();
    // The hide timer: the cursor has rested three seconds.
    void OnHideMouseTick();
    // The options changed AutoHideMouse: a running show starts or stops hiding the cursor.
    void OnAutoHideMouseChanged();
    // Hides or shows the cursor through the system's display counter; shows only what this
    // program hid.
    void HideCursor(bool hide);
    bool CursorHidden() const { return cursorHidden_; }
    // Seconds the current picture has stayed.
    int32_t SlideTicks() const { return slideTicks_; }

private:
    void ResumeWait();
    void Tick(bool mayRetry);

    ViewerContext& ctx_;
    Chrome& chrome_;
    FullScreen& fullScreen_;
    const ImageView& view_;  // a drag going on holds the show
    Browsing& browsing_;
    bool cursorHidden_ = false;
    int32_t lastMouseX_ = 0, lastMouseY_ = 0;  // where the cursor was when it was hidden
    int32_t slideTicks_ = 0;
    int32_t slideNextIndex_ = 0;
};

}  // namespace lumvex
