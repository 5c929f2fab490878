// Marking the transparent entry in an encoded GIF: in the control extension that is there,
// in one put before the image, and never in bytes that are not a GIF.
#include <gtest/gtest.h>

#include "core/image/gif_transparency.h"

namespace lumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// GIF87a or GIF89a with a two-entry global table, then `before` in front of one image.
Bytes Gif(char version, const Bytes& before) {
    const Bytes header = {'G', 'I', 'F', '8', std::uint8_t(version), 'a', 4, 0, 2, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6};
    const Bytes image = {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0, 2, 3, 0x84, 0x1D, 0x05, 0, 0x3B};
    return Cat({header, before, image});
}

const Bytes kApplication = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};

TEST(GifTransparency, AControlExtensionIsPutBeforeTheImageOfAFileWithout) {
    for (char version : {'7', '9'}) {
        Bytes gif = Gif(version, kApplication);
        ASSERT_TRUE(MarkGifTransparent(gif, 1));
        Bytes expected = Gif('9', Cat({kApplication, {0x21, 0xF9, 4, 0x01, 0, 0, 1, 0}}));
        EXPECT_EQ(gif, expected) << version;
    }
}

TEST(GifTransparency, TheControlExtensionThereGetsTheFlagAndIndexAndKeepsTheRest) {
    Bytes gif = Gif('9', {0x21, 0xF9, 4, 0x08, 10, 0, 0, 0});  // restore to background, 100 ms
    ASSERT_TRUE(MarkGifTransparent(gif, 255));
    EXPECT_EQ(gif, Gif('9', {0x21, 0xF9, 4, 0x09, 10, 0, 255, 0}));
}

TEST(GifTransparency, BytesThatAreNoGifAreLeftAlone) {
    const Bytes good = Gif('9', {});
    std::vector<Bytes> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a', 0},                        // cut in the screen descriptor
        Bytes(good.begin(), good.begin() + 15),                    // cut in the colour table
        Gif('9', {0x21, 0xFE, 5, 'a', 'b'}),                       // a comment running off the end
        Gif('9', {0x21, 0xF9, 3, 0, 0, 0, 0}),                     // a control extension of the wrong size
        Gif('9', {0x42}),                                          // no block at all
        Cat({Bytes{'P', 'N', 'G'}, Bytes(good.begin() + 3, good.end())}),
    };
    bad.push_back(Bytes(good.begin(), good.end() - 14));  // cut in the image descriptor
    for (size_t i = 0; i < bad.size(); ++i) {
        Bytes copy = bad[i];
        EXPECT_FALSE(IsWellFormedGif(copy)) << i;
        EXPECT_FALSE(MarkGifTransparent(copy, 0)) << i;
        EXPECT_EQ(copy, bad[i]) << i;
    }
    EXPECT_TRUE(IsWellFormedGif(good));
}

}  // namespace
}  // namespace lumvex
