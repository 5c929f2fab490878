#pragma once
// A decoded picture as the core sees it: reference counted, sized in the image's own pixels.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster.h"

namespace lumvex {

struct Picture {
    virtual ~Picture() = default;
    // The image's own size, whatever the screen's DPI: a bitmap's width x height in pixels
    // (of the whole image, also when the bitmap held is a smaller decode of it); a
    // metafile's natural size measured at the screen's DPI. What 100 % shows one to one.
    virtual PixelSize size() const = 0;
    // The pixels held: smaller than size() for a decode shrunk on load, which is enough to
    // draw the picture no larger than this.
    // A drawing may hold more: it is drawn at the size it is shown.
    virtual PixelSize heldSize() const { return size(); }
    bool fullResolution() const {
        const PixelSize held = heldSize(), whole = size();
        return held.width >= whole.width && held.height >= whole.height;
    }
    // False for a picture object that holds no bitmap or metafile.
    virtual bool hasHandle() const = 0;
    // The pixels at the picture's natural size (a metafile drawn at it), alpha kept; empty
    // when they cannot be had.
    virtual Raster pixels() const = 0;
    // A WMF or EMF picture: drawn, not made of pixels.
    virtual bool isMetafile() const { return false; }
    // A metafile picture as the bytes of an enhanced metafile; empty for anything else.
    virtual std::vector<std::uint8_t> enhancedMetafile() const { return {}; }
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace lumvex
