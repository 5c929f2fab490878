#pragma once
// Full screen: the picture alone on the whole screen, and back to the window it came from.
#include "core/app/context.h"

namespace lumvex {

class FullScreen {
public:
    explicit FullScreen(ViewerContext& ctx) : ctx_(ctx) {}

    void Toggle() {}
    void OnDoubleClick() {}
    void OnMiddleButton() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
