#include <gtest/gtest.h>

#include "core/image/bmp_writer.h"

namespace lumvex {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// 2 x 2: opaque red, half-transparent green / transparent, opaque blue.
Raster Sample() { return {2, 2, {0xFFFF0000, 0x8000FF00, 0x00123456, 0xFF0000FF}}; }

TEST(BmpWriter, FileHeaderInfoHeaderAndBottomUpPaddedRows) {
    const auto bmp = EncodeBmp24(Sample(), 0x00FFFFFF);  // white background
    // 14 + 40 + 2 rows of 8 bytes (6 padded to 8).
    ASSERT_EQ(bmp.size(), 14u + 40u + 16u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(U32(bmp, 18), 2u);
    EXPECT_EQ(U32(bmp, 22), 2u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(U32(bmp, 30), 0u);
    EXPECT_EQ(U32(bmp, 34), 16u);
    // Bottom row first: transparent pixel is the background, then blue, padding zero.
    const std::vector<uint8_t> bottom(bmp.begin() + 54, bmp.begin() + 62);
    EXPECT_EQ(bottom, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0, 0}));
    // Top row: red, then green half over white.
    const std::vector<uint8_t> top(bmp.begin() + 62, bmp.begin() + 70);
    EXPECT_EQ(top, (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}));
}

TEST(BmpWriter, DibIsTheFileWithoutItsFileHeader) {
    const auto bmp = EncodeBmp24(Sample(), 0x000000FF);
    const auto dib = EncodeDib24(Sample(), 0x000000FF);
    EXPECT_EQ(dib, std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
    // The background is 0x00BBGGRR: red shows through the transparent pixel.
    EXPECT_EQ(dib[40], 0x00);
    EXPECT_EQ(dib[41], 0x00);
    EXPECT_EQ(dib[42], 0xFF);
}

TEST(BmpWriter, EmptyOrInconsistentRasterGivesNothing) {
    EXPECT_TRUE(EncodeBmp24({}, 0).empty());
    EXPECT_TRUE(EncodeDib24({3, 1, {1, 2}}, 0).empty());
    EXPECT_TRUE(EncodeDib24({0, 5, {}}, 0).empty());
}

}  // namespace
}  // namespace lumvex
