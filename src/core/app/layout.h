#pragma once
// The main window's strips: two etched lines, the toolbar, the viewing area and the
// status bar with its six panels. Computed in twips, handed out in whole pixels.
#include <cstdint>

#include "platform/geometry.h"
#include "platform/ui_types.h"

namespace lumvex {

struct TwipsPerPixel {
    int32_t x = 15, y = 15;
};

// Twips per pixel as one whole number from the real DPI (96 dpi -> 15).
int32_t TwipsPerPixelFromDpi(int32_t dpi);

// ResizeControl's placement for a client area of the given pixel size.
MainLayoutPx ComputeMainLayout(PixelSize client, TwipsPerPixel tpp);

// Wnd_Center: the outer window centred on the whole screen (moved, not resized).
PixelRect CenterOnScreen(PixelRect window, PixelSize screen);

// UpdateCenterPos: the centre of the outer rectangle in pixels.
struct CenterPoint {
    int32_t x = 0, y = 0;
};
CenterPoint WindowCenter(PixelRect window);

// The designed client size (11610 x 7410 twips) used when window sizes are not kept.
PixelSize DesignedClientSize(TwipsPerPixel tpp);

}  // namespace lumvex
