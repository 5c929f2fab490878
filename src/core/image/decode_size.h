#pragma once
// Decoding at the size a picture is shown: how far a decode is shrunk on load, what size
// the first decode of a picture must cover, and when the whole image is needed after all.
#include <cstdint>

#include "platform/geometry.h"
#include "platform/picture_loader.h"

namespace lumvex {

// The formats whose decoders can shrink while they decode.
enum class ShrinkFormat {
    Jpeg,   // the DCT scaled by 1/2, 1/4 or 1/8
    WebP,   // any scale below 1
    Svg,    // drawn at any scale
    Other,  // decoded whole
};

struct ShrinkOnLoad {
    int jpegShrink = 1;  // 1, 2, 4 or 8
    double scale = 1.0;  // for WebP and SVG; 1 is the natural size
    friend bool operator==(const ShrinkOnLoad&, const ShrinkOnLoad&) = default;
};

// The cheapest decode of a w x h image whose pixels still cover it fitted into `target`
// (proportions kept): 0 x 0, or an image already no larger, decodes whole. Drawings are
// drawn at the fitted size, larger than their own too.
ShrinkOnLoad ChooseShrink(ShrinkFormat format, int32_t w, int32_t h, DecodeSize target);

// What the first decode of a picture must cover: fitted pictures are never larger than the
// viewing area; at actual size the whole image shows, so it is decoded whole (0 x 0).
DecodeSize DisplayDecodeSize(int32_t zoomType, PixelSize viewArea);

// A picture holding `held` pixels of an image of `size`, drawn into a box of `shown`: false
// while it has at least as many pixels as the box either way, or all of the image's.
bool NeedsFullResolution(PixelSize held, PixelSize size, PixelSize shown);

}  // namespace lumvex
