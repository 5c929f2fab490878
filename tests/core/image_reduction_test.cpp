// The factor of the smaller copy fitted drawings use.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// Rows fed one by one, as a decoder hands them over, give each block's rounded mean; the
// rows and columns past the last whole block are left out.
TEST(Reduction, RowsFedInOrderAverageEachWholeBlock) {
    struct {
        int w, h, factor;
    } cases[] = {{6, 6, 3}, {7, 5, 2}, {11, 8, 3}, {5, 5, 5}, {4, 9, 4}};
    for (const auto& c : cases) {
        std::vector<uint8_t> picture(size_t(c.w) * c.h * 4);
        uint32_t seed = 12345;
        for (uint8_t& b : picture) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        BlockReducer reducer(c.w, c.h, c.factor);
        const int rw = c.w / c.factor, rh = c.h / c.factor;
        ASSERT_EQ(reducer.width(), rw);
        ASSERT_EQ(reducer.height(), rh);
        std::vector<uint8_t> copy(size_t(rw) * rh * 4, 0xEE);
        for (int y = 0; y < c.h; ++y) reducer.addRow(y, picture.data() + size_t(y) * c.w * 4, copy.data());
        for (int ry = 0; ry < rh; ++ry)
            for (int rx = 0; rx < rw; ++rx)
                for (int b = 0; b < 4; ++b) {
                    unsigned sum = 0;
                    for (int dy = 0; dy < c.factor; ++dy)
                        for (int dx = 0; dx < c.factor; ++dx)
                            sum += picture[(size_t(ry * c.factor + dy) * c.w + size_t(rx * c.factor + dx)) * 4 + b];
                    const unsigned area = unsigned(c.factor * c.factor);
                    ASSERT_EQ(copy[(size_t(ry) * rw + rx) * 4 + b], (sum + area / 2) / area)
                        << c.w << "x" << c.h << "/" << c.factor << " at " << rx << "," << ry;
                }
    }
}

}  // namespace
}  // namespace lumvex
