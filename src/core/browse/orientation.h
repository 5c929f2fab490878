#pragma once
// How a camera or phone asked for its photo to be turned: the orientation tag of a JPEG's
// Exif block or of a TIFF file's first directory. 1 is "as stored"; 2 to 8 mirror and/or
// turn the picture. Anything malformed, missing or out of range reads as 1.
#include <cstdint>

#include "platform/byte_source.h"

namespace lumvex {

int32_t ReadOrientation(ByteFile& file);

// Orientations 5 to 8 turn the picture by a quarter: width and height trade places.
constexpr bool OrientationSwapsSides(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace lumvex
