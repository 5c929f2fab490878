#pragma once
// 24-bit device-independent bitmaps: the clipboard's CF_DIB and .bmp files. Alpha is
// flattened onto a background colour, because a 32-bit bitmap whose alpha is 0 reads as
// transparent in some programs.
#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace lumvex {

// BITMAPINFOHEADER followed by bottom-up rows padded to four bytes. `background` is
// 0x00BBGGRR. Empty for an empty raster or one too large for the format.
std::vector<std::uint8_t> EncodeDib24(const Raster& image, std::uint32_t background);
// The same with the 14-byte file header in front: the bytes of a .bmp file.
std::vector<std::uint8_t> EncodeBmp24(const Raster& image, std::uint32_t background);

}  // namespace lumvex
