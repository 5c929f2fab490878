#pragma once
// The slideshow: the folder shown picture by picture on a timer; any key or mouse
// movement makes the current picture stay its full interval again.
#include "core/app/context.h"
#include "core/app/viewer_state.h"

namespace lumvex {

class Slideshow {
public:
    explicit Slideshow(ViewerContext& ctx) : ctx_(ctx) {}

    void Toggle() {}
    // A message the thread's hook saw while the slideshow runs.
    void OnUserActivity(const HookEvent& e);

private:
    ViewerContext& ctx_;
};

}  // namespace lumvex
