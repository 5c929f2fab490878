#pragma once
// Made-up pictures for tests and benchmarks.
#include <cmath>
#include <cstdint>

#include "platform/raster.h"

namespace lumvex::test {

// Something like a photo: soft gradients in every hue, round shapes with soft edges, and
// a little grain, so that nearly every pixel has a colour of its own. The same on every run.
inline Raster PhotoLike(int width, int height) {
    Raster r{width, height, {}};
    r.argb.resize(static_cast<std::size_t>(width) * height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double red = 40 + 180 * u + 30 * std::sin(9 * v);
            double green = 60 + 120 * v + 40 * std::cos(7 * u + 3 * v);
            double blue = 200 - 150 * u * v;
            // A sun and a darker disc.
            const double sun = std::hypot(u - 0.7, v - 0.3), disc = std::hypot(u - 0.25, v - 0.7);
            if (sun < 0.15) {
                const double k = std::min(1.0, (0.15 - sun) * 20);
                red += (255 - red) * k;
                green += (230 - green) * k;
                blue += (120 - blue) * k;
            }
            if (disc < 0.2) {
                const double k = std::min(1.0, (0.2 - disc) * 15);
                red *= 1 - 0.6 * k;
                green *= 1 - 0.4 * k;
                blue *= 1 - 0.2 * k;
            }
            seed = seed * 1664525u + 1013904223u;
            const double grain = double((seed >> 24) & 7) - 3.5;
            const auto c = [&](double value) {
                return static_cast<std::uint32_t>(std::lround(std::fmin(255, std::fmax(0, value + grain))));
            };
            r.argb[static_cast<std::size_t>(y) * width + x] = 0xFF000000 | c(red) << 16 | c(green) << 8 | c(blue);
        }
    return r;
}

}  // namespace lumvex::test
