#pragma once
// Colour reduction to an 8-bit palette, for formats that hold no more (GIF).
#include "platform/image_encoder.h"
#include "platform/raster.h"

namespace lumvex {

// Pixels whose alpha is below this are transparent; the others are kept opaque.
inline constexpr std::uint32_t kTransparentBelow = 128;

// At most 256 palette entries, one of them (the last, alpha 0) for transparent pixels when
// there are any. An image with no more colours than that keeps every opaque pixel exactly;
// more colours are reduced by median cut. Empty for an empty or inconsistent raster.
IndexedRaster QuantizeTo256(const Raster& image);

}  // namespace lumvex
