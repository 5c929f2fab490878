#pragma once
// What every feature module works with: the shared settings and state, and the ports.
// Other modules a feature needs are given to its constructor, one by one.
#include "core/app/layout.h"
#include "core/app/ports.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"

namespace lumvex {

struct ViewerContext {
    Settings& settings;
    ViewerState& state;
    const Ports& ports;

    TwipsPerPixel tpp() const { return {state.TwipsPerPixelX, state.TwipsPerPixelY}; }
};

}  // namespace lumvex
