// Reducing to a 256-entry palette: few colours kept exactly, transparency in its own entry,
// photos within a small error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/image/quantize.h"
#include "image_samples.h"

namespace lumvex {
namespace {

// Every pixel's palette colour, for comparing with the source.
std::vector<std::uint32_t> Expand(const IndexedRaster& q) {
    // palette.at throws on an index past the palette, so a bad index fails the test instead of
    // reading out of bounds.
    std::vector<std::uint32_t> out;
    for (std::uint8_t i : q.indices) out.push_back(q.palette.at(i));
    return out;
}

// Fisher–Yates shuffle driven by a fixed-seed linear congruential step, so every run produces the
// same pixel order. Height is size / width, so callers pass a multiple of width.
Raster Shuffled(std::vector<std::uint32_t> colours, int width) {
    std::uint32_t seed = 7;
    for (size_t i = colours.size(); i > 1; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(colours[i - 1], colours[(seed >> 8) % i]);
    }
    return {width, int(colours.size()) / width, std::move(colours)};
}

TEST(Quantize, UpTo256ColoursComeBackPixelForPixel) {
    std::vector<std::uint32_t> colours;
    // Every colour is given full alpha. The palette size check below relies on the 256 values
    // being distinct.
    for (std::uint32_t i = 0; i < 256; ++i) colours.push_back(0xFF000000 | (i * 0x010307 * 37) % 0x1000000);
    colours.insert(colours.end(), colours.begin(), colours.end());  // each colour twice
    // 512 pixels at width 32 give 16 rows.
    const Raster image = Shuffled(colours, 32);
    const IndexedRaster q = QuantizeTo256(image);
    EXPECT_EQ(q.width, 32);
    EXPECT_EQ(q.height, 16);
    EXPECT_EQ(q.palette.size(), 256u);
    EXPECT_EQ(q.transparentIndex, -1);
    EXPECT_EQ(Expand(q), image.argb);
}

TEST(Quantize, TransparentPixelsShareOneEntryAndTheOthersStayExact) {
    // 255 opaque colours, transparent pixels of any colour, and an edge pixel that is mostly
    // opaque: it counts as opaque, in its own colour.
    std::vector<std::uint32_t> colours;
    // 254 opaque colours, plus one pixel with alpha 0xC8 = 200, which counts as opaque because 200
    // ≥ 128 and must come back as 0xFF123456. That makes 255 opaque colours, which fill entries
    // 0–254.
    for (std::uint32_t i = 0; i < 254; ++i) colours.push_back(0xFF000000 | i << 8 | (255 - i));
    colours.push_back(0xC8123456);
    // 17 pixels with alpha 0x7F = 127 fall below 128 and are transparent whatever their RGB. In
    // total 254 + 1 + 17 = 272 pixels, which at width 17 gives 16 rows.
    for (std::uint32_t i = 0; i < 17; ++i) colours.push_back(0x7F000000 | i * 0x0F0F0F);
    const Raster image = Shuffled(colours, 17);
    const IndexedRaster q = QuantizeTo256(image);
    ASSERT_EQ(q.palette.size(), 256u);
    ASSERT_EQ(q.transparentIndex, 255);
    EXPECT_EQ(q.palette[255] >> 24, 0u);
    for (size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint32_t p = image.argb[i];
        if ((p >> 24) < 128)
            EXPECT_EQ(q.indices[i], 255) << i;
        else
            EXPECT_EQ(q.palette[q.indices[i]], 0xFF000000 | p) << i;
    }
}

// 256 opaque colours plus transparent pixels need 257 entries. The opaque colours must therefore
// be reduced to the 255 entries left, with entry 255 still kept for transparency.
TEST(Quantize, TooManyColoursForTheRoomLeftAreReducedAndKeepTheTransparentEntry) {
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < 256; ++i) colours.push_back(0xFF000000 | i << 16 | i);
    colours.push_back(0);
    colours.push_back(0);
    const IndexedRaster q = QuantizeTo256(Shuffled(colours, 2));
    ASSERT_EQ(q.palette.size(), 256u);
    EXPECT_EQ(q.transparentIndex, 255);
    // 256 distinct entries means the reduction produced no duplicate palette colours.
    std::set<std::uint32_t> distinct(q.palette.begin(), q.palette.end());
    EXPECT_EQ(distinct.size(), 256u);
}

TEST(Quantize, APhotoStaysCloseToItsColours) {
    const Raster photo = test::PhotoLike(320, 240);
    std::set<std::uint32_t> distinct(photo.argb.begin(), photo.argb.end());
    ASSERT_GT(distinct.size(), 10000u) << "the sample must need reducing";
    const IndexedRaster q = QuantizeTo256(photo);
    ASSERT_EQ(q.palette.size(), 256u);
    EXPECT_EQ(q.transparentIndex, -1);
    const std::vector<std::uint32_t> back = Expand(q);
    double sum = 0;
    int worst = 0;
    // Shifts 0, 8 and 16 pick the three colour bytes of each ARGB pixel. The mean is taken over
    // all three channels of every pixel.
    for (size_t i = 0; i < back.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int d = std::abs(int((back[i] >> shift) & 0xFF) - int((photo.argb[i] >> shift) & 0xFF));
            sum += d;
            worst = std::max(worst, d);
        }
    const double mean = sum / (3.0 * double(back.size()));
    EXPECT_LT(mean, 4.0);
    EXPECT_LT(worst, 32);
    // With no transparent pixel, every entry must be fully opaque.
    for (std::uint32_t c : q.palette) EXPECT_EQ(c >> 24, 0xFFu);
}

TEST(Quantize, EdgeImages) {
    // All transparent: the one entry.
    const IndexedRaster clear = QuantizeTo256({3, 2, std::vector<std::uint32_t>(6, 0x00FFFFFF)});
    EXPECT_EQ(clear.palette, std::vector<std::uint32_t>{0});
    EXPECT_EQ(clear.transparentIndex, 0);
    EXPECT_EQ(clear.indices, std::vector<std::uint8_t>(6, 0));
    // One colour.
    const IndexedRaster flat = QuantizeTo256({1, 1, {0xFF010203}});
    EXPECT_EQ(flat.palette, std::vector<std::uint32_t>{0xFF010203});
    // Nothing, or pixels that do not match the size.
    EXPECT_TRUE(QuantizeTo256({}).indices.empty());
    EXPECT_TRUE(QuantizeTo256({4, 4, {1, 2, 3}}).indices.empty());
}

}  // namespace
}  // namespace lumvex
