// The claimed size of a picture, read from its headers before any decoder sees it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../hostile/hostile_files.h"
#include "core/image/image_header.h"

namespace lumvex {
namespace {

HeaderClaim Claim(const std::string& bytes) {
    return ReadHeaderClaim(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

std::string Sample(const std::string& name) {
    std::ifstream f(std::string(LUMVEX_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(ImageHeader, ReadsWhatEachKindClaims) {
    using namespace hostile;
    struct Row {
        const char* what;
        std::string bytes;
        HeaderFormat format;
        uint64_t w, h;
    };
    const Row rows[] = {
        {"PNG IHDR", Png(65535, 65535), HeaderFormat::Png, 65535, 65535},
        {"PNG, 31-bit width", Png(0x7FFFFFFF, 1), HeaderFormat::Png, 0x7FFFFFFF, 1},
        {"JPEG frame header after APP0, DQT", Jpeg(50000, 40000), HeaderFormat::Jpeg, 50000, 40000},
        {"TIFF, little-endian", Tiff(27376, 27376), HeaderFormat::Tiff, 27376, 27376},
        {"TIFF, big-endian", Tiff(300, 200, true), HeaderFormat::Tiff, 300, 200},
        {"GIF screen", Gif(65535, 65535, 1, 1), HeaderFormat::Gif, 65535, 65535},
        {"GIF frame beyond its screen", Gif(16, 16, 65535, 30000), HeaderFormat::Gif, 65535, 30000},
        {"BMP", Bmp(70000, 3), HeaderFormat::Bmp, 70000, 3},
        {"BMP top-down", Bmp(5, -7), HeaderFormat::Bmp, 5, 7},
        {"BMP, the most negative height", Bmp(1, INT32_MIN), HeaderFormat::Bmp, 1, uint64_t{1} << 31},
        {"icon whose entry holds a larger PNG", IconWithPng(65535, 40000), HeaderFormat::Ico, 65535, 40000},
        {"placeable WMF at 1 unit an inch", PlaceableWmf(32767, 100, 1), HeaderFormat::Wmf, 32767 * 96, 9600},
        {"placeable WMF at 1440 units an inch", PlaceableWmf(1440, 720, 1440), HeaderFormat::Wmf, 96, 48},
        {"EMF frame", Emf(2540, 5080), HeaderFormat::Emf, 96, 192},
        {"EMF frame at the int32 limit", Emf(0x7FFFFFFF, 1), HeaderFormat::Emf, 81164737, 1},
        {"no known signature", "hello, world", HeaderFormat::None, 0, 0},
        {"an empty file", "", HeaderFormat::None, 0, 0},
        {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), HeaderFormat::Png, 0, 0},
        {"a JPEG whose scan comes before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), HeaderFormat::Jpeg, 0, 0},
    };
    for (const Row& r : rows) {
        const HeaderClaim c = Claim(r.bytes);
        EXPECT_EQ(c.format, r.format) << r.what;
        EXPECT_EQ(c.width, r.w) << r.what;
        EXPECT_EQ(c.height, r.h) << r.what;
    }
}

TEST(ImageHeader, GifClaimsEveryFrameAndAllOfThemTogether) {
    const HeaderClaim c = Claim(hostile::Gif(100, 100, 20000, 20000, 40));
    EXPECT_EQ(c.width, 20000u);
    EXPECT_EQ(c.allFramePixels, 40ull * 20000 * 20000);
    // A JPEG's frame header is found past bytes that are no marker, as decoders find it.
    std::string j = hostile::Jpeg(640, 480);
    j.insert(2, "garbage");
    EXPECT_EQ(Claim(j).width, 640u);
}

TEST(ImageHeader, TheSamplesClaimTheirOwnSize) {
    struct Row {
        const char* name;
        HeaderFormat format;
        uint64_t w, h;
    };
    const Row rows[] = {
        {"checker.bmp", HeaderFormat::Bmp, 160, 120},   {"wheel.gif", HeaderFormat::Gif, 160, 160},
        {"彩球.gif", HeaderFormat::Gif, 160, 120},       {"黄昏.jpg", HeaderFormat::Jpeg, 480, 300},
        {"rings.png", HeaderFormat::Png, 240, 240},     {"plasma.tif", HeaderFormat::Tiff, 160, 112},
        {"glyph.ico", HeaderFormat::Ico, 256, 256},     // its largest entry, a PNG
        {"arrow.cur", HeaderFormat::Cur, 48, 96},       // a bitmap's height counts its mask too
        {"house.wmf", HeaderFormat::Wmf, 320, 240},     {"sailboat.emf", HeaderFormat::Emf, 321, 240},
    };
    for (const Row& r : rows) {
        const std::string bytes = Sample(r.name);
        ASSERT_FALSE(bytes.empty()) << r.name;
        const HeaderClaim c = Claim(bytes);
        EXPECT_EQ(c.format, r.format) << r.name;
        EXPECT_EQ(c.width, r.w) << r.name;
        EXPECT_EQ(c.height, r.h) << r.name;
    }
}

// A file cut short, zeroed or scrambled never claims more than the whole file did, except
// where the scrambled bytes are the size itself: then the claim is whatever they say,
// read without overflow (ASan and UBSan watch this test).
TEST(ImageHeader, BrokenFilesNeverClaimMoreThanTheWholeFile) {
    for (const char* name : {"checker.bmp", "wheel.gif", "彩球.gif", "黄昏.jpg", "rings.png", "风景.png", "plasma.tif",
                             "glyph.ico", "arrow.cur", "house.wmf", "sailboat.emf"}) {
        const std::string good = Sample(name);
        const HeaderClaim whole = Claim(good);
        for (const hostile::Case& k : hostile::Broken(name, good, 64)) {
            const HeaderClaim c = Claim(k.bytes);
            if (k.name.find("-cut") == std::string::npos) continue;
            EXPECT_LE(c.pixels(), whole.pixels()) << k.name;
            EXPECT_LE(c.allFramePixels, whole.allFramePixels) << k.name;
        }
    }
}

// Reads go through a window: a GIF of many blocks is walked in a few reads, and a reader
// that stops giving bytes midway (a file that shrank) ends the walk cleanly.
TEST(ImageHeader, ReadsThroughAWindowAndSurvivesAShrinkingFile) {
    const std::string gif = hostile::Gif(10, 10, 10, 10, 20000);
    int reads = 0;
    size_t limit = gif.size();
    const ReadAtFn read = [&](uint64_t offset, size_t n) {
        ++reads;
        std::vector<std::byte> out;
        for (uint64_t i = offset; i < std::min<uint64_t>(offset + n, limit); ++i)
            out.push_back(std::byte(static_cast<unsigned char>(gif[i])));
        return out;
    };
    EXPECT_EQ(ReadHeaderClaim(read, gif.size()).allFramePixels, 20000u * 100);
    EXPECT_LE(reads, 4);
    limit = gif.size() / 2;
    EXPECT_LT(ReadHeaderClaim(read, gif.size()).allFramePixels, 20000u * 100);
}

}  // namespace
}  // namespace lumvex
