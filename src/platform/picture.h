#pragma once
// A decoded picture as the core sees it: reference counted, sized in HIMETRIC (1/100 mm).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster.h"

namespace lumvex {

struct Picture {
    virtual ~Picture() = default;
    virtual int32_t widthHimetric() const = 0;
    virtual int32_t heightHimetric() const = 0;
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
