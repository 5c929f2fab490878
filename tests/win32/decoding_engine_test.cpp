// The decoding engine against the real DLL: the pixels of each kind it reads, colour
// management, shrinking on load, files it must refuse, and the viewer without it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app/viewer_state.h"
#include "core/browse/load_policy.h"
#include "win32/decoding_engine.h"
#include "win32/file_system_win32.h"
#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The fixtures' folder as a Windows path (the build passes the Unix one).
std::string Fixture(const std::string& name) {
    std::string dir = LUMVEX_ENGINE_FIXTURES;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir + "\\" + name;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = _wfopen(Wide(path).c_str(), L"rb")) {
        uint8_t buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        fclose(f);
    }
    return bytes;
}

// The engine's picture of `name` as straight ARGB; empty when it gave none.
Raster Decode(const std::string& name, int quarterTurns = 0, bool mirror = false, DecodeSize target = {}) {
    HBITMAP b = DecodingEngine::BesideProgram().decode(Fixture(name), quarterTurns, mirror, target);
    if (!b) return {};
    PicturePtr p = PictureFromBitmap(b, /*premultipliedAlpha=*/true);
    return p ? p->pixels() : Raster{};
}

uint8_t Channel(uint32_t argb, int shift) { return static_cast<uint8_t>(argb >> shift); }

// The largest difference from the reference, channel by channel, colours weighed by alpha
// (a clear pixel has no colour to compare).
int WorstDifference(const Raster& got, const std::vector<uint8_t>& rgba) {
    if (got.empty() || rgba.size() != size_t(got.width) * size_t(got.height) * 4) return 9999;
    int worst = 0;
    for (size_t i = 0; i < got.argb.size(); ++i) {
        const uint32_t p = got.argb[i];
        const int a = Channel(p, 24), refA = rgba[i * 4 + 3];
        worst = std::max(worst, std::abs(a - refA));
        const int rgb[3] = {Channel(p, 16), Channel(p, 8), Channel(p, 0)};
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(rgb[c] * refA - rgba[i * 4 + c] * refA) / 255);
    }
    return worst;
}

TEST(DecodingEngine, LoadsFromBesideTheProgram) {
    // The build puts the DLL beside this program and the Wine prefix has what it imports: a
    // failure here means every other engine test would pass on GDI+ instead.
    ASSERT_TRUE(DecodingEngine::BesideProgram().available());
    EXPECT_TRUE(DecodingEngine::BesideProgram().displayProfile().empty()) << "Wine's display is sRGB";
}

TEST(DecodingEngine, EachKindDecodesToTheReferencePixels) {
    const struct {
        const char* name;
        int width, height, tolerance;
    } cases[] = {
        {"photo.jpg", 64, 48, 6},         // another JPEG decoder's rounding
        {"alpha.png", 32, 24, 2},         // straight alpha through premultiplied pixels and back
        {"deep.png", 32, 24, 2},          // 16 bits a channel
        {"big-endian.tif", 40, 30, 2},    // Motorola byte order, 16 bits a channel
        {"alpha.webp", 32, 24, 2},        // lossless, with alpha
        {"photo.avif", 48, 32, 8},        // lossy, converted from YCbCr
        {"drawing.svg", 40, 30, 3},       // drawn, with a half-clear patch
    };
    for (const auto& c : cases) {
        const Raster got = Decode(c.name);
        ASSERT_FALSE(got.empty()) << c.name;
        EXPECT_EQ(got.width, c.width) << c.name;
        EXPECT_EQ(got.height, c.height) << c.name;
        EXPECT_LE(WorstDifference(got, ReadFile(Fixture(std::string(c.name) + ".rgba"))), c.tolerance) << c.name;
    }
}

TEST(DecodingEngine, ColoursAreManaged) {
    // Adobe RGB 100,150,199 is sRGB 66,151,202 (what Little CMS gives); GDI+ shows 100,150,199.
    const Raster tagged = Decode("adobe-rgb.jpg");
    ASSERT_FALSE(tagged.empty());
    const uint32_t p = tagged.at(8, 8);
    EXPECT_NEAR(Channel(p, 16), 66, 3);
    EXPECT_NEAR(Channel(p, 8), 151, 3);
    EXPECT_NEAR(Channel(p, 0), 202, 3);
    // Printer colours: red stays red (not its inverse, cyan).
    const Raster cmyk = Decode("cmyk.jpg");
    ASSERT_FALSE(cmyk.empty());
    const uint32_t q = cmyk.at(8, 8);
    EXPECT_GT(Channel(q, 16), 150);
    EXPECT_LT(Channel(q, 8), 90);
    EXPECT_LT(Channel(q, 0), 90);
}

TEST(DecodingEngine, FilesItCannotReadGiveNothing) {
    for (const char* name : {"photo.heic", "truncated.webp", "no such file.jpg"})
        EXPECT_TRUE(Decode(name).empty()) << name;
    // Raw bytes, an empty file, and a format it has but the viewer decodes otherwise.
    for (const char* name : {"drawing.svg.rgba", "index.txt", "other.gif"}) EXPECT_TRUE(Decode(name).empty()) << name;
}

TEST(DecodingEngine, DrawingsReachNoOtherFile) {
    // The drawing places a red picture from beside it and from a full path over white.
    const Raster got = Decode("references.svg");
    ASSERT_FALSE(got.empty());
    for (int x : {5, 15}) EXPECT_EQ(got.at(x, 5) & 0xFFFFFF, 0xFFFFFFu) << "x " << x;
}

TEST(DecodingEngine, ShrinksOnLoadToCoverTheTarget) {
    const struct {
        const char* name;
        DecodeSize target;
        int width, height;
    } cases[] = {
        {"photo.jpg", {16, 12}, 16, 12},   // 1/4 covers it
        {"photo.jpg", {17, 13}, 32, 24},   // fitted 17 x 13: 1/4 falls short by a pixel, 1/2
        {"photo.jpg", {100, 12}, 16, 12},  // the box's height limits the fitted picture
        {"photo.jpg", {8, 6}, 8, 6},       // 1/8, the most the format shrinks
        {"photo.jpg", {4, 3}, 8, 6},
        {"photo.jpg", {100, 100}, 64, 48}, // never larger than the file
        {"alpha.webp", {16, 12}, 16, 12},
        {"alpha.png", {16, 12}, 32, 24},   // no shrink on load for PNG
        {"drawing.svg", {80, 60}, 80, 60}, // drawings are drawn at the size asked
        {"drawing.svg", {20, 15}, 20, 15},
    };
    for (const auto& c : cases) {
        const Raster got = Decode(c.name, 0, false, c.target);
        ASSERT_FALSE(got.empty()) << c.name;
        EXPECT_EQ(got.width, c.width) << c.name << " to " << c.target.width;
        EXPECT_EQ(got.height, c.height) << c.name << " to " << c.target.width;
    }
    // The target is the picture as shown: a photo turned a quarter covers it turned too.
    const Raster turned = Decode("photo.jpg", 1, false, {12, 16});
    EXPECT_EQ(turned.width, 12);
    EXPECT_EQ(turned.height, 16);
}

TEST(DecodingEngine, TurnsAndMirrorsAsAsked) {
    // The green block of the photo sits at 4..15 x 4..11 of 64 x 48.
    const auto green = [](uint32_t p) { return Channel(p, 8) > 150 && Channel(p, 16) < 100; };
    const Raster plain = Decode("photo.jpg");
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(green(plain.at(8, 8)));
    const Raster quarter = Decode("photo.jpg", 1);  // clockwise: the block goes to the top right
    ASSERT_EQ(quarter.width, 48);
    EXPECT_TRUE(green(quarter.at(48 - 1 - 8, 8)));
    const Raster mirrored = Decode("photo.jpg", 0, true);
    EXPECT_TRUE(green(mirrored.at(64 - 1 - 8, 8)));
    EXPECT_FALSE(green(mirrored.at(8, 8)));
}

// Without the engine the viewer reads what GDI+ reads, as it always did; with it, a load of
// the same files goes through the engine.
TEST(DecodingEngine, ViewerLoadsWithAndWithoutIt) {
    DecodingEngine missing(L"C:\\no engine here\\libvips-42.dll");
    EXPECT_FALSE(missing.available());
    Win32PictureLoader without(missing);
    Win32PictureLoader with;
    Win32FileSystem fs;
    for (const char* name : {"photo.jpg", "alpha.png", "deep.png", "big-endian.tif", "adobe-rgb.jpg"}) {
        ViewerState state;
        EXPECT_NE(LoadImageFile(state, fs, without, Fixture(name)), nullptr) << name;
        EXPECT_EQ(without.decodeWithEngine(Fixture(name), 0, false), nullptr) << name;
        EXPECT_NE(with.decodeWithEngine(Fixture(name), 0, false), nullptr) << name;
    }
    // Which decoder made the picture shows in its colours.
    for (auto* loader : {&with, &without}) {
        ViewerState state;
        PicturePtr p = LoadImageFile(state, fs, *loader, Fixture("adobe-rgb.jpg"));
        ASSERT_NE(p, nullptr);
        const Raster r = p->pixels();
        ASSERT_FALSE(r.empty());
        EXPECT_NEAR(Channel(r.at(8, 8), 16), loader == &with ? 66 : 100, 3);
    }
}

}  // namespace
}  // namespace lumvex::win
