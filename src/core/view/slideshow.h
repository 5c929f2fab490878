#pragma once
// The slideshow: the folder shown picture by picture on a timer; any key or mouse
// movement makes the current picture stay its full interval again. It also hides the
// cursor while the show runs quietly.
#include "core/app/context.h"
#include "core/app/viewer_state.h"

namespace lumvex {

// The index of the next slide: the following one (wrapping), or the whole part of r times
// the count at random, the current one included.
int32_t NextSlideIndex(bool random, double r, int32_t current, int32_t count);

class Slideshow {
public:
    explicit Slideshow(ViewerContext& ctx) : ctx_(ctx) {}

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

private:
    void ResumeWait();
    void Tick(bool mayRetry);

    ViewerContext& ctx_;
};

}  // namespace lumvex
