#include "core/image/reduction.h"

#include <algorithm>
#include <cstdlib>

namespace lumvex {

int ReductionFactor(int width, int height, int screenWidth, int screenHeight) {
    const int f = std::min(std::abs(width) / std::max(screenWidth, 1), std::abs(height) / std::max(screenHeight, 1));
    return f >= 3 ? f : 1;
}

}  // namespace lumvex
