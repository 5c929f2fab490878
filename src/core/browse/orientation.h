#pragma once
// How a camera or phone asked for its photo to be turned: the orientation tag of a JPEG's
// Exif block or of a TIFF file's first directory. 1 is "as stored"; 2 to 8 mirror and/or
// turn the picture. Anything malformed, missing or out of range reads as 1.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_source.h"

namespace lumvex {

int32_t ReadOrientation(ByteFile& file);
// The same over the first bytes of a file (a JPEG's Exif block lies at its start; a TIFF
// whose first directory lies beyond them reads as stored).
int32_t ReadOrientation(std::span<const std::byte> bytes);

// The turn that shows the picture upright: rotate by quarter turns clockwise, then mirror
// left to right.
struct OrientationTurn {
    int quarterTurns = 0;
    bool mirror = false;
    friend bool operator==(const OrientationTurn&, const OrientationTurn&) = default;
};
OrientationTurn TurnFor(int32_t orientation);

// Orientations 5 to 8 turn the picture by a quarter: width and height trade places.
constexpr bool OrientationSwapsSides(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace lumvex
