#pragma once
// What every feature module works with: the shared settings and state, the ports, and the
// application object through which it calls other modules' public operations.
#include "core/app/layout.h"
#include "core/app/ports.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"

namespace lumvex {

class ViewerApp;

struct ViewerContext {
    Settings& settings;
    ViewerState& state;
    const Ports& ports;
    ViewerApp& app;

    TwipsPerPixel tpp() const { return {state.TwipsPerPixelX, state.TwipsPerPixelY}; }
};

}  // namespace lumvex
