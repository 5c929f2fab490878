#pragma once
// The selection frame over the image box, and the pixels the box shows under it.
// Rectangles are image-box client pixels (left, top, width, height).
#include "platform/geometry.h"
#include "platform/raster.h"

namespace lumvex {

struct SelectionSurface {
    virtual ~SelectionSurface() = default;

    // Draws the frame over whatever the box shows (over the animation too) until hidden or
    // moved: `solid` is the finished frame, a dotted inverted line over a solid black one;
    // otherwise the rubber band, the dotted inverted line alone. A rectangle with a zero
    // side draws nothing.
    virtual void showFrame(const PixelRect& rect, bool solid) = 0;
    virtual void hideFrame() = 0;
    // What the box itself draws inside `rect`, never the frame or a window over it: the
    // zoomed drawing, the picture at its size, or the animation's composed frame. Opaque
    // pixels; empty when nothing can be read there.
    virtual Raster displayedPixels(const PixelRect& rect) const = 0;
};

}  // namespace lumvex
