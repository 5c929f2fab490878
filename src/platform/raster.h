#pragma once
// Pixels in memory, as the core converts, writes and compares them.
#include <cstdint>
#include <vector>

namespace lumvex {

// Top-down rows, one 0xAARRGGBB value per pixel, straight (not premultiplied) alpha.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace lumvex
