/*
 * Chooses a whole shrink factor and builds the shrunk copy: a BlockReducer adds each picture row
 * into per-pixel sums and, on the last row of each band of `factor` rows, writes one averaged copy
 * row and clears the sums for the next band.
 */
#include "core/image/reduction.h"

#include <algorithm>
#include <cstdlib>

namespace lumvex {

int ReductionFactor(int width, int height, int screenWidth, int screenHeight) {
    // A 6000 x 4000 picture on a 1920 x 1080 screen gives quotients 3 and 3, so 3; quotients of 2
    // or less return 1.
    const int f = std::min(std::abs(width) / std::max(screenWidth, 1), std::abs(height) / std::max(screenHeight, 1));
    return f >= 3 ? f : 1;
}

BlockReducer::BlockReducer(int width, int height, int factor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), factor_(std::max(factor, 1)),
      sums_(static_cast<size_t>(width_ / factor_) * 4) {}

void BlockReducer::addRow(int y, const uint8_t* row, uint8_t* out) {
    const int rw = width();
    if (y < 0 || y >= height() * factor_ || rw == 0) return;
    uint32_t* s = sums_.data();
    const uint8_t* p = row;
    for (int x = 0; x < rw; ++x, s += 4) {
        for (int dx = 0; dx < factor_; ++dx, p += 4) {
            s[0] += p[0];
            s[1] += p[1];
            s[2] += p[2];
            s[3] += p[3];
        }
    }
    if (y % factor_ != factor_ - 1) return;
    const uint32_t area = uint32_t(factor_) * uint32_t(factor_);
    uint8_t* o = out + static_cast<size_t>(y / factor_) * static_cast<size_t>(rw) * 4;
    for (size_t i = 0; i < sums_.size(); ++i) {
        // Adding half the area rounds to nearest: with factor 3 the area is 9, and a sum of 40
        // gives (40 + 4) / 9 = 4.
        o[i] = static_cast<uint8_t>((sums_[i] + area / 2) / area);
        sums_[i] = 0;
    }
}

}  // namespace lumvex
