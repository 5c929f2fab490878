// Save As against the real encoders: pictures decoded from the samples, read back as
// pixels, converted in every format and decoded again; the parameter blocks as the platform
// lays them out; and the clipboard holding its own copy of the picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/browse/load_policy.h"
#include "core/commands/save_as.h"
#include "core/image/bmp_writer.h"
#include "temp_dir.h"
#include "win32/gdi_util.h"
#include "win32/clipboard_win32.h"
#include "win32/image_encoder_win32.h"
#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Turns the build-time samples path into a Windows path. A path starting with '/' gets the Z:
// drive, and every slash becomes a backslash, so /src/samples becomes Z:\src\samples.
std::string Samples() {
    std::string dir = LUMVEX_SAMPLES;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
}

PicturePtr Load(const std::string& name) {
    Win32PictureLoader loader;
    const std::string path = Samples() + "\\" + name;
    // GDI+ is tried first. Only when it returns no picture is the second loader used.
    if (PicturePtr p = loader.loadWithGdiPlus(path, 0, false)) return p;
    return loader.loadWithPictureLoader(path);
}

PicturePtr LoadBytes(const test::TempDir& dir, const std::vector<std::uint8_t>& bytes) {
    // The counter gives every call in the process its own file name (back1, back2, ...), so no
    // call overwrites a file made earlier.
    static int n = 0;
    const std::wstring path = dir.file((L"back" + std::to_wstring(++n)).c_str());
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
    // before the loader opens the file.
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Win32PictureLoader loader;
    return loader.loadWithGdiPlus(Utf8(path), 0, false);
}

// A picture made as the GDI+ decode makes them: a 32-bit DIB section with alpha.
PicturePtr FromPixels(const Raster& r) {
    void* bits = nullptr;
    unique_bitmap dib = CreateTopDownDib(nullptr, r.width, r.height, 32, &bits);
    if (!dib || !bits) return nullptr;
    // The DIB is top-down, so its rows run in the same order as the raster's. The copy is width
    // times height times 4 bytes.
    std::memcpy(bits, r.argb.data(), r.argb.size() * 4);
    // release hands ownership of the bitmap to the picture.
    return PictureFromBitmap(dib.release(), /*premultipliedAlpha=*/true);
}

// 256 colours, each in a 4 x 3 patch.
Raster AllOf256Colours() {
    // The picture is 16 by 16 patches. Patch i = y/3*16 + x/4 runs 0..255; for example, x=4, y=3
    // gives 17.
    Raster r{64, 48, std::vector<std::uint32_t>(64 * 48)};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t i = std::uint32_t(y / 3 * 16 + x / 4);
            // Red is i*97 mod 256, and 97 is odd, so every patch gets a different red and the
            // picture has exactly 256 colours. For i=1 the pixel is 0xFF611FFE: red 97, green 31,
            // blue 254.
            r.argb[size_t(y) * 64 + x] = 0xFF000000 | (i * 97 % 256) << 16 | (i * 31 % 256) << 8 | (255 - i);
        }
    return r;
}

// The average absolute difference over red, green and blue, with alpha left out. Both rasters must
// be the same size.
double MeanDifference(const Raster& a, const Raster& b) {
    double sum = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        for (int shift : {0, 8, 16}) sum += std::abs(int((a.argb[i] >> shift) & 0xFF) - int((b.argb[i] >> shift) & 0xFF));
    return sum / (3.0 * double(a.argb.size()));
}

bool Starts(const std::vector<std::uint8_t>& bytes, std::initializer_list<int> magic) {
    // Fewer bytes than the signature means no match, so an empty output never passes.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool HasFormat(const std::vector<std::uint8_t>& b, SaveFormat f) {
    switch (f) {
        case SaveFormat::Bmp: return Starts(b, {'B', 'M'});
        case SaveFormat::Jpeg: return Starts(b, {0xFF, 0xD8, 0xFF});
        case SaveFormat::Gif: return Starts(b, {'G', 'I', 'F', '8'});
        case SaveFormat::Png: return Starts(b, {0x89, 'P', 'N', 'G'});
        // TIFF opens with II or MM for its byte order, followed by 42 in that order.
        case SaveFormat::Tiff: return Starts(b, {'I', 'I', 42, 0}) || Starts(b, {'M', 'M', 0, 42});
    }
    return false;
}

// The largest difference of one channel between two rasters of the same size; alpha
// counted too, and colours only where a pixel is not fully transparent.
int MaxDifference(const Raster& a, const Raster& b) {
    int worst = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        const std::uint32_t p = a.argb[i], q = b.argb[i];
        worst = std::max(worst, std::abs(int(p >> 24) - int(q >> 24)));
        // Only the first raster's alpha decides whether colours are compared.
        if ((p >> 24) == 0) continue;
        for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    }
    return worst;
}

bool AnyAlpha(const Raster& r) {
    // True when any pixel is less than fully opaque.
    return std::any_of(r.argb.begin(), r.argb.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
}

// The pixels read for copy, save and wallpaper are the picture's size at every DPI.
TEST(PicturePixels, EveryKindGivesItsNaturalSize) {
    // Metafile sizes follow the screen DPI: at 144 DPI, 320 by 240 becomes 480 by 360. Icons and
    // cursors (-1) skip the size check.
    const int dpi = ScreenDpi().x;
    struct Case {
        const char* name;
        int width, height;
        bool alpha;
    } cases[] = {
        {"checker.bmp", 160, 120, false}, {"黄昏.jpg", 480, 300, false}, {"风景.png", 320, 200, false},
        {"rings.png", 240, 240, true},    {"wheel.gif", 160, 160, false}, {"plasma.tif", 160, 112, false},
        {"house.wmf", 320 * dpi / 96, 240 * dpi / 96, false},
        {"sailboat.emf", 320 * dpi / 96, 240 * dpi / 96, false},
        {"glyph.ico", -1, -1, true},      {"arrow.cur", -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicturePtr pic = Load(c.name);
        ASSERT_NE(pic, nullptr);
        const Raster r = pic->pixels();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.argb.size(), size_t(r.width) * r.height);
        EXPECT_EQ((PixelSize{r.width, r.height}), pic->size());
        if (c.width > 0) {
            EXPECT_EQ(r.width, c.width);
            EXPECT_EQ(r.height, c.height);
        }
        // Alpha is checked only for pictures that are not metafiles.
        if (!pic->isMetafile()) {
            EXPECT_EQ(AnyAlpha(r), c.alpha);
        }
    }
}

TEST(PicturePixels, AMetafileIsRenderedAndGivesItsEnhancedBytes) {
    for (const char* name : {"house.wmf", "sailboat.emf"}) {
        SCOPED_TRACE(name);
        PicturePtr pic = Load(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(pic->isMetafile());
        const Raster r = pic->pixels();
        // Something was drawn: not every pixel is the same.
        EXPECT_TRUE(std::any_of(r.argb.begin(), r.argb.end(), [&](std::uint32_t p) { return p != r.argb[0]; }));
        // The enhanced bytes must start with the header record: type 1 at byte 0 and the signature
        // " EMF" at bytes 40 to 43.
        const std::vector<std::uint8_t> emf = pic->enhancedMetafile();
        ASSERT_GT(emf.size(), 88u);
        EXPECT_EQ(emf[0], 1);  // EMR_HEADER
        EXPECT_EQ(std::string(emf.begin() + 40, emf.begin() + 44), " EMF");
    }
    // A picture that is not a metafile reports so and has no enhanced bytes.
    EXPECT_FALSE(Load("checker.bmp")->isMetafile());
    EXPECT_TRUE(Load("checker.bmp")->enhancedMetafile().empty());
}

TEST(SaveAsEncoders, EveryFormatReadsBackWithItsSizeAndLosslessPixels) {
    test::TempDir dir;
    Win32ImageEncoder encoder;
    struct Case {
        const char* name;  // a sample, or "256" for a picture of exactly 256 colours
        SaveFormat format;
        int tolerance;  // the largest channel difference; -1: size and format only
    } cases[] = {
        // Lossless formats keep every pixel; GIF too when the picture has 256 colours or fewer.
        {"风景.png", SaveFormat::Bmp, 0}, {"风景.png", SaveFormat::Png, 0}, {"风景.png", SaveFormat::Tiff, 0},
        {"256", SaveFormat::Gif, 0},      {"wheel.gif", SaveFormat::Gif, 0}, {"黄昏.jpg", SaveFormat::Png, 0},
        // A photo in JPEG stays close (on average); in GIF it is reduced to 256 colours.
        {"黄昏.jpg", SaveFormat::Jpeg, -1}, {"风景.png", SaveFormat::Jpeg, -1}, {"checker.bmp", SaveFormat::Gif, -1},
        // Alpha is kept, exactly.
        {"rings.png", SaveFormat::Png, 0}, {"rings.png", SaveFormat::Tiff, 0},
        // A drawing as BMP is its rendering.
        {"house.wmf", SaveFormat::Bmp, 0}, {"sailboat.emf", SaveFormat::Bmp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " as type " << int(c.format));
        // "256" builds the synthetic picture from pixels instead of loading a sample.
        PicturePtr pic = std::string(c.name) == "256" ? FromPixels(AllOf256Colours()) : Load(c.name);
        ASSERT_NE(pic, nullptr);
        const Raster source = pic->pixels();
        // 0x808080 is the background that formats without alpha are flattened onto.
        const std::vector<std::uint8_t> bytes = ConvertImage(pic.get(), c.format, 0x808080, encoder);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(HasFormat(bytes, c.format));
        PicturePtr back = LoadBytes(dir, bytes);
        ASSERT_NE(back, nullptr);
        const Raster got = back->pixels();
        ASSERT_EQ(got.width, source.width);
        ASSERT_EQ(got.height, source.height);
        // BMP and JPEG are compared with the source flattened onto the same grey that ConvertImage
        // was given. The other formats are compared with the source as it is.
        const Raster expected = c.format == SaveFormat::Bmp || c.format == SaveFormat::Jpeg ? FlattenOnBackground(source, 0x808080) : source;
        if (c.tolerance >= 0) {
            EXPECT_LE(MaxDifference(expected, got), c.tolerance);
        }
        // JPEG is lossy, so it is held to an average channel difference below 4 rather than to a
        // per-pixel bound.
        if (c.format == SaveFormat::Jpeg) {
            EXPECT_LT(MeanDifference(expected, got), 4.0);
        }
        // The read-back keeps alpha exactly when the source had any.
        if (c.format == SaveFormat::Png || c.format == SaveFormat::Tiff) {
            EXPECT_EQ(AnyAlpha(got), AnyAlpha(source));
        }
    }
}

TEST(SaveAsEncoders, GifKeepsTransparency) {
    test::TempDir dir;
    Win32ImageEncoder encoder;
    PicturePtr pic = Load("rings.png");
    ASSERT_NE(pic, nullptr);
    const Raster source = pic->pixels();
    const auto gifBytes = ConvertImage(pic.get(), SaveFormat::Gif, 0x808080, encoder);
    PicturePtr back = LoadBytes(dir, gifBytes);
    ASSERT_NE(back, nullptr);
    const Raster got = back->pixels();
    ASSERT_EQ(got.argb.size(), source.argb.size());
    // GIF has one transparent index. A source pixel with alpha below 128 must come back fully
    // transparent, and every other pixel must not.
    for (size_t i = 0; i < got.argb.size(); ++i)
        ASSERT_EQ((got.argb[i] >> 24) == 0, (source.argb[i] >> 24) < 128) << i;
}

TEST(SaveAsEncoders, MetafilesAndMissingPicturesGiveNoFile) {
    Win32ImageEncoder encoder;
    PicturePtr wmf = Load("house.wmf");
    for (SaveFormat f : {SaveFormat::Jpeg, SaveFormat::Gif, SaveFormat::Png, SaveFormat::Tiff}) {
        // Only the conversion to JPEG, GIF, PNG and TIFF is refused for a metafile, and a null
        // picture gives no bytes in any of these formats.
        EXPECT_TRUE(ConvertImage(wmf.get(), f, 0, encoder).empty());
        EXPECT_TRUE(ConvertImage(nullptr, f, 0, encoder).empty());
    }
    // A settings block whose identifier is no identifier is refused before encoding.
    EXPECT_TRUE(encoder.encode({1, 1, {0xFF000000}}, {"not a clsid", {}}).empty());
    // An encoder that is not there.
    EXPECT_TRUE(encoder.encode({1, 1, {0xFF000000}}, {"{00000000-0000-0000-0000-000000000001}", {}}).empty());
}

// Builds each format's settings and checks them against the GDI+ structures: count, entry layout,
// GUIDs and single LONG values.
TEST(EncoderParameterBlock, LaidOutAsThePlatformsOwnStructures) {
    using namespace Gdiplus;
    const auto check = [](SaveFormat f, std::vector<std::pair<GUID, ULONG>> expected) {
        SCOPED_TRACE(int(f));
        const EncoderParameterBlock block(EncoderSettingsFor(f, kSaveQuality, kSaveColourDepth, kSaveCompression));
        ASSERT_TRUE(block.ok());
        const EncoderParameters* p = block.get();
        ASSERT_EQ(p->Count, expected.size());
        // The block holds room for at least one entry even when the count is 0, because
        // EncoderParameters declares a one-entry array. On x86-64, PNG is 8 + 32 = 40 bytes and
        // TIFF is 8 + 2*32 = 72.
        EXPECT_EQ(block.sizeInBytes(), offsetof(EncoderParameters, Parameter) +
                                           std::max<size_t>(1, expected.size()) * sizeof(EncoderParameter));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(IsEqualGUID(p->Parameter[i].Guid, expected[i].first)) << i;
            EXPECT_EQ(p->Parameter[i].NumberOfValues, 1u);
            EXPECT_EQ(p->Parameter[i].Type, ULONG(EncoderParameterValueTypeLong));
            EXPECT_EQ(*static_cast<const ULONG*>(p->Parameter[i].Value), expected[i].second);
        }
    };
    // The entries hold a pointer: 32 bytes each on x86-64, after the count and its padding.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(sizeof(EncoderParameter), 32u);
        EXPECT_EQ(offsetof(EncoderParameters, Parameter), 8u);
    }
    // JPEG carries quality 80, TIFF carries compression 6 and 24-bit depth, and GIF and PNG carry
    // no entries.
    check(SaveFormat::Jpeg, {{EncoderQuality, 80}});
    check(SaveFormat::Gif, {});
    check(SaveFormat::Png, {});
    check(SaveFormat::Tiff, {{EncoderCompression, 6}, {EncoderColorDepth, 24}});
    // Whatever the values passed, the block names its format's encoder class id.
    const EncoderParameterBlock png(EncoderSettingsFor(SaveFormat::Png, 80, 24, 6));
    const CLSID pngClsid = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    EXPECT_TRUE(IsEqualCLSID(png.encoder(), pngClsid));
}

// A window of this thread to own the clipboard.
struct OwnerWindow {
    // A message-only window: it is never shown and exists only to own the clipboard.
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

TEST(ClipboardPicture, TheDibHasThePicturesSizeAndTheMetafileComesBack) {
    OwnerWindow owner;
    Win32Clipboard clipboard(owner.hwnd);
    PicturePtr pic = Load("rings.png");
    ASSERT_NE(pic, nullptr);
    // The DIB is 24-bit, so the picture's alpha is flattened onto white first.
    ASSERT_TRUE(clipboard.putDib(EncodeDib24(pic->pixels(), 0xFFFFFF)));
    // The clipboard has to be opened to read it, and each block closes it again so the next put
    // can open it.
    ASSERT_TRUE(OpenClipboard(owner.hwnd));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    ASSERT_NE(header, nullptr);
    // The positive height of 240 also means the DIB's rows are stored bottom-up.
    EXPECT_EQ(header->biWidth, 240);
    EXPECT_EQ(header->biHeight, 240);
    EXPECT_EQ(header->biBitCount, 24);
    GlobalUnlock(dib);
    CloseClipboard();

    PicturePtr emf = Load("sailboat.emf");
    ASSERT_TRUE(clipboard.putEnhMetafile(emf->enhancedMetafile()));
    ASSERT_TRUE(OpenClipboard(owner.hwnd));
    auto copy = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(copy, nullptr);
    ENHMETAHEADER h{};
    // The call returns the number of bytes copied, so a full header proves the clipboard holds a
    // valid enhanced metafile.
    EXPECT_EQ(GetEnhMetaFileHeader(copy, sizeof h, &h), sizeof h);
    EXPECT_EQ(h.dSignature, DWORD(ENHMETA_SIGNATURE));
    CloseClipboard();

    ASSERT_TRUE(clipboard.clear());
    ASSERT_TRUE(OpenClipboard(owner.hwnd));
    // After clear, no format is left on the clipboard.
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
    // Refused data is not the clipboard's to keep: nothing to put is no success.
    EXPECT_FALSE(clipboard.putEnhMetafile({}));
}

}  // namespace
}  // namespace lumvex::win
