#pragma once
// The four-corner test photo (red top left, blue top right, green bottom left, yellow bottom
// right): which patch a 0x00RRGGBB pixel shows, loosely enough for JPEG's colours.
#include <cstdint>

namespace lumvex::test {

// 'R', 'B', 'G', 'Y', or '?' for none of them.
inline char CornerPatch(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (r > 180 && g < 90 && b < 90) return 'R';
    if (b > 180 && r < 90 && g < 90) return 'B';
    if (g > 180 && r < 90 && b < 90) return 'G';
    if (r > 180 && g > 180 && b < 90) return 'Y';
    return '?';
}

}  // namespace lumvex::test
