// The factor of the smaller copy fitted drawings use.
#include <gtest/gtest.h>

#include "core/image/reduction.h"

namespace lumvex {
namespace {

TEST(Reduction, TheCopyStillCoversTheScreenAndIsMadeOnlyWhenItSavesEnough) {
    struct {
        int w, h, sw, sh, factor;
    } cases[] = {
        {6000, 4000, 1024, 700, 5},   // 1200 x 800 still covers 1024 x 700
        {6000, 4000, 1920, 1080, 3},  // the height decides
        {4000, 3000, 1920, 1080, 1},  // a factor of 2 would save too little
        {6000, -4000, 1024, 700, 5},  // a bottom-up bitmap's negative height
    };
    for (const auto& c : cases) EXPECT_EQ(ReductionFactor(c.w, c.h, c.sw, c.sh), c.factor) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace lumvex
