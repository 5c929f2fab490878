#pragma once
// The drawing surface of the GIF control as the core sees it: its child window with a
// persistent backing image, the save buffer for "restore to previous" frames and the
// optional custom background a host paints. The core decides what is cleared, saved,
// restored, drawn and shown, and where; the platform side does the pixel work.
//
// "The target" below is where frames are composed: the composition bitmap while a custom
// background exists, otherwise the window's own backing image. Every call is best effort:
// a step that fails is skipped silently, the next call runs.
#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/picture.h"

namespace lumvex {

// How a frame picture is put on the target.
enum class FrameDrawWay {
    Plain,   // the picture's own rendering at natural size, upright, into `dest`
    Scaled,  // the same rendering, stretched into `dest`
    Mask,    // the picture's bitmap stretched into `dest` through a colour mask (or copied
             // straight when `opaque`)
};

// Which pixels the mask way treats as transparent.
enum class MaskShape {
    ColourKey,      // pixels of the key colour (the key is resolved first: see `keyFromTopLeft`)
    RenderedShape,  // what the picture's own rendering leaves untouched on a white mask; used
                    // for a black key of a frame that is transparent by itself, because black
                    // is also an ordinary colour of such frames
};

struct FrameDrawing {
    FrameDrawWay way = FrameDrawWay::Plain;
    PixelRect dest;     // on the target, in pixels
    PixelSize source;   // the frame's own size: the part of the picture's bitmap to use
    // Mask way only.
    bool opaque = false;           // neither transparent nor forced: a plain stretched copy
    bool keyFromTopLeft = false;   // the key is the colour of the picture's pixel (0, 0)
    uint32_t key = 0;              // the key colour (0x00BBGGRR) unless `keyFromTopLeft`
    bool forceTransparency = false;
};

struct GifSurface {
    virtual ~GifSurface() = default;

    // Inner drawing area and outer window size (borders included), in pixels.
    virtual PixelSize clientSize() const = 0;
    virtual PixelSize outerSize() const = 0;
    // Resizes the window. The platform's size handling runs (and calls the control's
    // `OnResize`) before this returns, as a window resize does.
    virtual void setOuterSize(const PixelSize& outer) = 0;
    // The window styles (style, extended style) and their replacement; the replacement
    // also makes the window recompute its frame without moving, sizing or activating it.
    virtual uint32_t windowStyle() const = 0;
    virtual uint32_t windowExStyle() const = 0;
    virtual void setWindowStyles(uint32_t style, uint32_t exStyle) = 0;

    // The RGB value (0x00BBGGRR) of system colour `index`.
    virtual uint32_t systemColor(int index) const = 0;
    // The colour the window erases its background with.
    virtual void setWindowBackground(uint32_t rgb) = 0;

    // Keeps the save buffer at `saveSize` (created anew) or, with nullopt, releases it;
    // a custom background, when present, is carried over to the new client size.
    virtual void prepareBuffers(const std::optional<PixelSize>& saveSize) = 0;
    // Releases every buffer and the custom background.
    virtual void releaseBuffers() = 0;
    virtual bool hasCustomBackground() const = 0;

    // Fills `r` of the window's own image with a solid colour.
    virtual void fillRect(const PixelRect& r, uint32_t rgb) = 0;
    // Copies `r` of the custom background to the same place on the target.
    virtual void restoreBackground(const PixelRect& r) = 0;
    // Copies `r` of the target into the save buffer at (0, 0).
    virtual void saveArea(const PixelRect& r) = 0;
    // Copies the save buffer from (0, 0) back to `r` of the target; nothing when there is none.
    virtual void restoreSavedArea(const PixelRect& r) = 0;
    virtual void drawFrame(const Picture& picture, const FrameDrawing& how) = 0;
    // Copies the whole composition to the window's own image (custom background only).
    virtual void presentComposition() = 0;
    // Asks the window to repaint `r`, erasing its background first when `erase`.
    virtual void invalidate(const PixelRect& r, bool erase) = 0;
    // Clears the whole window to its background colour.
    virtual void clear() = 0;
};

}  // namespace lumvex
