#pragma once
// The main window's strips: two etched lines, the toolbar, the viewing area and the
// status bar with its six panels. Designed in twips of a 96-dpi screen, handed out in whole
// pixels of the screen the window is on.
#include <cstdint>
#include <span>

#include "platform/geometry.h"
#include "platform/ui_types.h"

namespace lumvex {

struct TwipsPerPixel {
    int32_t x = 15, y = 15;
};

// Twips per pixel as one whole number from the real DPI (96 dpi -> 15).
int32_t TwipsPerPixelFromDpi(int32_t dpi);

// Every designed size of the chrome is a size on a 96-dpi screen (15 twips to the pixel).
inline constexpr int32_t kDesignDpi = 96;

// A length designed in pixels of a 96-dpi screen, in whole pixels of a screen of `dpi`:
// exactly dpi / 96 times as long, halves to even. A DPI of 0 or less counts as 96.
int32_t ScaleToDpi(double designedPx, int32_t dpi);
// A designed length in twips, in whole pixels of a screen of `dpi`.
int32_t TwipsAtDpi(double twips, int32_t dpi);

// The smallest outer window the user can size it to (360 x 160 at 96 dpi).
PixelSize MinimumWindowSize(int32_t dpi);
// The outer window of a first start (800 x 550 at 96 dpi).
PixelSize DefaultWindowSize(int32_t dpi);

// Chrome art (toolbar pictures, cursors) is rendered at a few sizes: the one nearest to
// `designedPx` scaled to `dpi`, the smaller on a tie.
inline constexpr int32_t kToolbarArtSizes[] = {16, 20, 24, 32};
inline constexpr int32_t kCursorSizes[] = {32, 40, 48, 64};
int32_t NearestArtSize(int32_t designedPx, int32_t dpi, std::span<const int32_t> rendered);

// ResizeControl's placement for a client area of the given pixel size on a screen of `dpi`.
// Every strip is rounded to whole pixels first and the viewing area takes exactly what is
// left between them, so its size never drifts from the client's by a rounding.
MainLayoutPx ComputeMainLayout(PixelSize client, int32_t dpi);

// Wnd_Center: the outer window centred on the whole screen (moved, not resized).
PixelRect CenterOnScreen(PixelRect window, PixelSize screen);

// UpdateCenterPos: the centre of the outer rectangle in pixels.
struct CenterPoint {
    int32_t x = 0, y = 0;
};
CenterPoint WindowCenter(PixelRect window);

// The designed client size (11610 x 7410 twips) used when window sizes are not kept.
PixelSize DesignedClientSize(int32_t dpi);

}  // namespace lumvex
