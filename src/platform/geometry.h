#pragma once
#include <cstdint>

namespace lumvex {

// A rectangle in whole pixels: left, top, width, height.
struct PixelRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
    int32_t width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

}  // namespace lumvex
