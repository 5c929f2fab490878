#pragma once
// The animation control inside the image box, as the viewer uses it.
#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace lumvex {

struct GifView {
    virtual ~GifView() = default;
    virtual void setVisible(bool visible) = 0;
    virtual bool visible() const = 0;
    // Parses the file into frames; false leaves the previous GIF loaded.
    virtual bool LoadGIF(const std::string& path) = 0;
    virtual void UnloadGIF() = 0;
    virtual int32_t gifFrameCount() const = 0;
    // The logical screen of the loaded GIF in pixels (raised to its widest and tallest frame).
    virtual PixelSize logicalSize() const = 0;
    virtual bool Animate() const = 0;
    virtual void setAnimate(bool on) = 0;
    virtual void setAutoSize(bool on) = 0;
    // 0 natural size, 2 stretched to the control's size in both directions.
    virtual void setStretch(int16_t stretch) = 0;
    // Position and size within the image box, in pixels.
    virtual void move(const PixelRect& rect) = 0;
};

}  // namespace lumvex
