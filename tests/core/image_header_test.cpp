// The claimed size of a picture, read from its headers before any decoder sees it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>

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

struct ClaimRow {
    const char* what;
    std::string bytes;
    HeaderFormat format;
    uint64_t w, h;
};

void ExpectClaims(std::span<const ClaimRow> rows) {
    for (const ClaimRow& r : rows) {
        const HeaderClaim c = Claim(r.bytes);
        EXPECT_EQ(c.format, r.format) << r.what;
        EXPECT_EQ(c.width, r.w) << r.what;
        EXPECT_EQ(c.height, r.h) << r.what;
    }
}

TEST(ImageHeader, ReadsWhatEachKindClaims) {
    using namespace hostile;
    const ClaimRow rows[] = {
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
    ExpectClaims(rows);
}

// The kinds only the decoding engine reads: a WebP's canvas or bitstream, the item and
// track sizes of AVIF and HEIF, an SVG's natural size at 96 dpi.
TEST(ImageHeader, ReadsWhatWebpAvifHeifAndSvgClaim) {
    using namespace hostile;
    Bytes grid = IsoPicture("avif", 64, 64);  // a second, larger item after the first
    grid.insert(grid.find("ipma") - 4, IsoBox("ispe", Bytes(4, '\0') + Bytes("\0\x01\0\0\0\0\x80\0", 8)));
    for (const char* box : {"meta", "iprp", "ipco"}) {  // each container grows by the new box's 20 bytes
        const size_t at = grid.find(box) - 4;
        const uint32_t size = (uint8_t(grid[at + 2]) << 8 | uint8_t(grid[at + 3])) + 20;
        grid[at + 2] = char(size >> 8);
        grid[at + 3] = char(size & 0xFF);
    }
    Bytes hugeBox = IsoPicture("avif", 8, 8);
    hugeBox.replace(hugeBox.find("meta") - 4, 4, Bytes("\x7F\xFF\xFF\xFF", 4));
    const ClaimRow rows[] = {
        {"WebP canvas", WebpCanvas(1u << 24, 3), HeaderFormat::WebP, 1u << 24, 3},
        {"WebP lossless", WebpLossless(16384, 2), HeaderFormat::WebP, 16384, 2},
        {"WebP lossy, the upscale bits left out", WebpLossy(0xC000 | 300, 200), HeaderFormat::WebP, 300, 200},
        {"WebP by ImageMagick", Real(kRealWebp24, sizeof kRealWebp24), HeaderFormat::WebP, 24, 24},
        {"WebP cut inside its first chunk", WebpLossy(300, 200).substr(0, 24), HeaderFormat::WebP, 0, 0},
        {"AVIF item size", IsoPicture("avif", 65535, 40000), HeaderFormat::Avif, 65535, 40000},
        {"AVIF, the largest of two items", grid, HeaderFormat::Avif, 65536, 32768},
        {"AVIF by ImageMagick", Real(kRealAvif8, sizeof kRealAvif8), HeaderFormat::Avif, 8, 8},
        {"AVIF whose meta box runs past the file", hugeBox, HeaderFormat::Avif, 0, 0},
        // Its 8 x 8 picture is coded as a 64 x 64 item cropped: the coded size is the claim.
        {"HEIC", Real(kRealHeic8, sizeof kRealHeic8), HeaderFormat::Heif, 64, 64},
        {"HEIC item size", IsoPicture("heic", 0x7FFFFFFF, 1), HeaderFormat::Heif, 0x7FFFFFFF, 1},
        {"an MP4 is none of these", IsoBox("ftyp", "isom" + Bytes(4, '\0') + "isomiso2mp41"), HeaderFormat::None, 0, 0},
        {"SVG in pixels", SvgWith("width=\"640\" height=\"480.2px\""), HeaderFormat::Svg, 640, 481},
        {"SVG in inches and centimetres", SvgWith("width=\"10in\" height=\"2cm\""), HeaderFormat::Svg, 960, 76},
        {"SVG view box only", SvgWith("viewBox=\"-5,-5 300 200\""), HeaderFormat::Svg, 300, 200},
        {"SVG percentages fall back to the view box", SvgWith("width=\"100%\" height=\"50%\" viewBox=\"0 0 30 20\""),
         HeaderFormat::Svg, 30, 20},
        {"SVG width and the view box's proportions", SvgWith("width=\"600\" viewBox=\"0 0 30 20\""), HeaderFormat::Svg, 600, 400},
        {"SVG in exponent form", SvgWith("width=\"1e9\" height=\'2E+3\'"), HeaderFormat::Svg, 1000000000, 2000},
        {"SVG beyond any number", SvgWith("width=\"1e999\" height=\"1\""), HeaderFormat::Svg, 1000000000000000, 1},
        {"SVG without a size", SvgWith(""), HeaderFormat::Svg, 0, 0},
        {"SVG with a negative size", SvgWith("width=\"-5\" height=\"bad\""), HeaderFormat::Svg, 0, 0},
        {"SVG whose attribute never ends", "<svg width=\"100000", HeaderFormat::Svg, 0, 0},
        {"SVG whose start tag outruns the window", "<svg width=\"4\" height=\"4\" " + std::string(20000, ' ') + ">",
         HeaderFormat::Svg, UINT64_MAX, UINT64_MAX},
    };
    ExpectClaims(rows);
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

namespace lumvex {
namespace {

bool LoaderMayRead(const std::string& bytes) {
    return PictureLoaderMayRead(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

// The samples whole and cut at every small length and every block boundary: the loader gets
// a cut file only once its headers are complete (a GIF's screen and colour table, a JPEG's
// frame header, a PNG's IHDR); a bitmap, icon or metafile only whole, since their loaders
// read the sizes they state. A TIFF never.
TEST(PictureLoaderCheck, TheSamplesPassOnlyWithTheirHeadersComplete) {
    const struct {
        const char* name;
        size_t firstLength;  // the shortest cut the loader may read; 0: none
    } rows[] = {
        {"checker.bmp", 57654}, {"wheel.gif", 782},    {"彩球.gif", 206},   {"黄昏.jpg", 177},
        {"rings.png", 33},      {"风景.png", 33},       {"glyph.ico", 24000}, {"arrow.cur", 13942},
        {"house.wmf", 672},     {"sailboat.emf", 1048}, {"plasma.tif", 0},
    };
    for (const auto& r : rows) {
        const std::string good = Sample(r.name);
        ASSERT_FALSE(good.empty()) << r.name;
        std::vector<hostile::Case> cases = hostile::SmallCuts(r.name, good);
        for (hostile::Case& k : hostile::Broken(r.name, good, 0))
            if (k.name.find("-cut") != std::string::npos) cases.push_back(std::move(k));
        cases.push_back({r.name, good});
        for (size_t n : {r.firstLength - 1, r.firstLength})
            if (r.firstLength > 1 && n < good.size()) cases.push_back({hostile::Variant(r.name, "at" + std::to_string(n)), good.substr(0, n)});
        for (const hostile::Case& k : cases) {
            const bool want = r.firstLength != 0 && k.bytes.size() >= r.firstLength;
            EXPECT_EQ(LoaderMayRead(k.bytes), want) << k.name << " (" << k.bytes.size() << " bytes)";
        }
    }
}

// Files of other formats, also under the names of the loader's, and headers whose sizes
// point past the end of the file.
TEST(PictureLoaderCheck, RefusesForeignFilesAndHeadersThatOverrunTheFile) {
    for (const hostile::Case& k : hostile::Foreign()) EXPECT_FALSE(LoaderMayRead(k.bytes)) << k.name;

    using hostile::Le32;
    auto with = [](std::string b, size_t at, uint32_t v) {
        std::string le;
        Le32(le, v);
        return b.replace(at, 4, le);
    };
    const std::string bmp = hostile::Bmp(2, 1);                         // 8 bytes of rows, 12 given
    const std::string wmf = hostile::PlaceableWmf(100, 100, 96), emf = hostile::Emf(1000, 1000);
    std::string icon("\0\0\1\0\1\0", 6);
    icon += std::string("\x10\x10\0\0\1\0\x20\0", 8);
    Le32(icon, 40);
    Le32(icon, 22);
    icon += with(std::string(40, '\0'), 0, 40);
    std::string coreBmp = "BM";
    Le32(coreBmp, 14 + 12 + 4);
    Le32(coreBmp, 0);
    Le32(coreBmp, 14 + 12);
    Le32(coreBmp, 12);
    coreBmp += std::string("\x01\0\x01\0\x01\0\x18\0", 8) + std::string(4, '\0');
    const struct {
        const char* what;
        std::string bytes;
        bool mayRead;
    } rows[] = {
        {"bitmap", bmp, true},
        {"bitmap with the old core header", coreBmp, true},
        {"bitmap rows past the end", hostile::Bmp(3, 2), false},
        {"bitmap pixels offset past the end", with(bmp, 10, 4096), false},
        {"bitmap pixels offset inside the headers", with(bmp, 10, 20), false},
        {"bitmap info header of 200 bytes", with(bmp, 14, 200), false},
        {"bitmap of run lengths, its data short", with(hostile::Bmp(300, 300), 30, 1), true},
        {"icon", icon, true},
        {"icon image past the end", with(icon, 14, 41), false},
        {"icon image inside the directory", with(icon, 18, 6), false},
        {"icon of no images", icon.substr(0, 4) + std::string(2, '\0') + icon.substr(6), false},
        {"metafile", wmf, true},
        {"metafile size past the end", with(wmf, 28, 13), false},
        {"metafile header of 10 words", wmf.substr(0, 24) + std::string("\x0A\0", 2) + wmf.substr(26), false},
        {"enhanced metafile", emf, true},
        {"enhanced metafile length past the end", with(emf, 48, uint32_t(emf.size() + 4)), false},
        {"enhanced metafile header record of 80 bytes", with(emf, 4, 80), false},
        {"enhanced metafile without its signature", with(emf, 40, 0), false},
        {"enhanced metafile of a record of size 0", with(emf, 112, 0), false},
        {"enhanced metafile record past its length", with(emf, 112, 24), false},
        {"enhanced metafile of no reference device", with(emf, 72, 0), false},
        {"enhanced metafile zeroed after 64 bytes", emf.substr(0, 64) + std::string(emf.size() - 64, '\0'), false},
        {"metafile of a record of size 0", with(wmf, 40, 0), false},
        {"metafile record past its length", with(wmf, 40, 4), false},
        {"metafile zeroed after its headers", wmf.substr(0, 40) + std::string(wmf.size() - 40, '\0'), false},
        {"GIF8 of no known version", "GIF88a" + hostile::Gif(1, 1, 1, 1).substr(6), false},
        {"JPEG frame header cut", hostile::Jpeg(10, 10).substr(0, 2 + 18 + 69 + 10), false},
        {"JPEG", hostile::Jpeg(10, 10), true},
    };
    for (const auto& r : rows) EXPECT_EQ(LoaderMayRead(r.bytes), r.mayRead) << r.what;
}

}  // namespace
}  // namespace lumvex
