// Decoding at the size shown: the shrink for each format, the first decode's size per zoom
// mode, and when the whole image must follow.
#include <gtest/gtest.h>

#include "core/image/decode_size.h"

namespace lumvex {
namespace {

TEST(DecodeSize, ShrinkIsTheCheapestThatStillCoversTheFittedBox) {
    struct Case {
        ShrinkFormat format;
        int32_t w, h;
        DecodeSize target;
        ShrinkOnLoad want;
    } cases[] = {
        // A 24-megapixel photo fitted into a window's area (1050 x 700 fitted: 1/4 gives
        // 1500 x 1000; 1/8 would give 750 x 500, too few).
        {ShrinkFormat::Jpeg, 6000, 4000, {1024, 700}, {4, 1}},
        // Into a small area 1/8 is enough; the height limits here, not the width.
        {ShrinkFormat::Jpeg, 6000, 4000, {2000, 480}, {8, 1}},
        // Exactly an eighth: rounding must not refuse it.
        {ShrinkFormat::Jpeg, 8000, 4000, {1000, 500}, {8, 1}},
        // A side that does not divide: the decoder rounds up (1001 / 2 -> 501), which covers
        // 501 but not 502.
        {ShrinkFormat::Jpeg, 1001, 1001, {501, 501}, {2, 1}},
        {ShrinkFormat::Jpeg, 1001, 1001, {502, 502}, {1, 1}},
        // Not larger than the area: decoded whole; and 0 x 0 is the full resolution.
        {ShrinkFormat::Jpeg, 800, 600, {1024, 700}, {1, 1}},
        {ShrinkFormat::Jpeg, 6000, 4000, {0, 0}, {1, 1}},
        {ShrinkFormat::Jpeg, 0, 4000, {800, 600}, {1, 1}},
        // Formats that scale freely scale to the fitted box; the others decode whole.
        {ShrinkFormat::WebP, 4000, 2000, {1000, 1000}, {1, 0.25}},
        {ShrinkFormat::Svg, 4000, 2000, {1000, 1000}, {1, 0.25}},
        {ShrinkFormat::Svg, 400, 200, {1000, 1000}, {1, 2.5}},  // drawn larger, to stay sharp
        {ShrinkFormat::Other, 6000, 4000, {800, 600}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShrink(c.format, c.w, c.h, c.target), c.want)
            << c.w << "x" << c.h << " into " << c.target.width << "x" << c.target.height;
}

TEST(DecodeSize, FreeScaleNeverFallsShortOfTheBoxByRounding) {
    // 3000 x 1999 into 1000 x 1000: fitted 1000 x 667 (666.33 rounded up).
    const ShrinkOnLoad s = ChooseShrink(ShrinkFormat::WebP, 3000, 1999, {1000, 1000});
    EXPECT_GE(int(3000 * s.scale), 1000);
    EXPECT_GE(int(1999 * s.scale), 667);
}

TEST(DecodeSize, FittedPicturesAreDecodedForTheAreaAndActualSizeWhole) {
    EXPECT_EQ(DisplayDecodeSize(1, {780, 480}).width, 780);
    EXPECT_EQ(DisplayDecodeSize(1, {780, 480}).height, 480);
    for (const DecodeSize d : {DisplayDecodeSize(0, {780, 480}), DisplayDecodeSize(1, {0, 480})}) {
        EXPECT_EQ(d.width, 0);
        EXPECT_EQ(d.height, 0);
    }
}

TEST(DecodeSize, TheWholeImageIsNeededOnceTheBoxOutgrowsThePixelsHeld) {
    const PixelSize image{6000, 4000}, held{1500, 1000};
    EXPECT_FALSE(NeedsFullResolution(held, image, {1050, 700}));  // fitted
    EXPECT_FALSE(NeedsFullResolution(held, image, {1500, 1000}));
    EXPECT_TRUE(NeedsFullResolution(held, image, {1501, 1000}));  // a larger window
    EXPECT_TRUE(NeedsFullResolution(held, image, {6000, 4000}));  // 100 %
    EXPECT_FALSE(NeedsFullResolution(image, image, {12000, 8000}));  // already whole
    EXPECT_FALSE(NeedsFullResolution({800, 400}, {400, 200}, {1600, 800}));  // a drawing drawn larger
}

}  // namespace
}  // namespace lumvex
