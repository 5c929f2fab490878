#pragma once
#include <span>

#include "core/app/layout.h"
#include "core/config/settings.h"
#include "platform/geometry.h"

namespace lumvex {

// SaveWinSize: what the window record becomes at exit. Full screen, auto-size and a
// minimised window leave the stored rectangle alone (Max = -1).
WndRecord SaveWinSize(WndRecord current, bool fullScreen, bool autoSize, WindowState state, PixelRect outer);

// Where the window goes at start.
struct InitialPlacement {
    enum class Kind { Maximize, SavedRect, DefaultCentered, DesignedCentered } kind;
    PixelRect rect;  // SavedRect: the saved outer rectangle; DefaultCentered: 800 x 550 at 96 dpi
};
// A saved rectangle that shows on none of the monitors' work areas (a monitor since
// removed, a hand-edited file) gives way to the centred default; one that is partly
// visible is kept. No work areas known: the rectangle is kept.
// `dpi`: the window's, which sizes the default window (a saved rectangle is in physical pixels).
InitialPlacement PlanInitialPlacement(const Settings& s, std::span<const PixelRect> workAreas = {},
                                      int32_t dpi = kDesignDpi);

}  // namespace lumvex
