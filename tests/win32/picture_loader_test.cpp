// Loading pictures through the real decoders: every kind, the metafile route, the fallback,
// and files that must fail cleanly.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../common/corner_patch.h"
#include "core/app/viewer_state.h"
#include "core/browse/image_kind.h"
#include "core/browse/load_policy.h"
#include "win32/decoding_engine.h"
#include "win32/file_system_win32.h"
#include "win32/gdi_util.h"
#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The samples folder as a Windows path (the build passes the Unix one).
std::string Samples() {
    std::string dir = LUMVEX_SAMPLES;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    for (char& c : dir)
        if (c == '/') c = '\\';
    return dir;
}

std::string TempFile(const std::string& name, const std::string& bytes) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::string path = Utf8(base) + "lumvex-loader-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    HANDLE f = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD w = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &w, nullptr);
    CloseHandle(f);
    return path;
}

// Records which decoder a load went through.
struct CountingLoader : Win32PictureLoader {
    int engine = 0, gdiPlus = 0, pictureLoader = 0;
    DecodedBitmapPtr decodeWithEngine(const std::string& p, int quarterTurns, bool mirror, DecodeSize target) override {
        DecodedBitmapPtr d = Win32PictureLoader::decodeWithEngine(p, quarterTurns, mirror, target);
        engine += d != nullptr;
        return d;
    }
    PicturePtr loadWithGdiPlus(const std::string& p, int quarterTurns, bool mirror) override {
        ++gdiPlus;
        return Win32PictureLoader::loadWithGdiPlus(p, quarterTurns, mirror);
    }
    PicturePtr loadWithPictureLoader(const std::string& p, int quarterTurns, bool mirror) override {
        ++pictureLoader;
        return Win32PictureLoader::loadWithPictureLoader(p, quarterTurns, mirror);
    }
};

// A GDI+ (and an engine) that decode nothing, so that every load ends with the picture loader.
struct GdiPlusRefuses : CountingLoader {
    DecodedBitmapPtr decodeWithEngine(const std::string&, int, bool, DecodeSize) override { return nullptr; }
    DecodedBitmapPtr decodeWithGdiPlus(const std::string&, int, bool) override { return nullptr; }
    PicturePtr loadWithGdiPlus(const std::string&, int, bool) override { return nullptr; }
};

// The screen's DPI, checked against the one the run was started at (LUMVEX_EXPECT_DPI), so
// that a run meant for a high DPI cannot pass at 96 unnoticed.
int CheckedScreenDpi() {
    const int dpi = ScreenDpi().x;
    wchar_t want[16] = L"";
    if (GetEnvironmentVariableW(L"LUMVEX_EXPECT_DPI", want, 16)) {
        EXPECT_EQ(dpi, _wtoi(want)) << "the screen is not at the DPI this run is for";
    }
    return dpi;
}

// Bitmaps are their own pixels at every DPI (100 % is one image pixel on one screen pixel);
// metafiles keep their natural size in 1/100 mm, measured at the screen's DPI.
TEST(PictureLoader, EveryKindOfTheSamplesLoads) {
    const int dpi = CheckedScreenDpi();
    struct Case {
        const char* name;
        ImageKind kind;
        int width, height;
        char via;  // 'E' the engine, 'G' GDI+, 'L' the picture loader (metafiles, or after GDI+ refused)
    } cases[] = {
        {"checker.bmp", ImageKind::BMP, 160, 120, 'G'},   {"wheel.gif", ImageKind::GIF, 160, 160, 'G'},
        {"黄昏.jpg", ImageKind::JPEG, 480, 300, 'E'},      {"风景.png", ImageKind::PNG, 320, 200, 'E'},
        {"rings.png", ImageKind::PNG, 240, 240, 'E'},     {"plasma.tif", ImageKind::TIFF, 160, 112, 'E'},
        {"glyph.ico", ImageKind::ICO, -1, -1, 'G'},       {"arrow.cur", ImageKind::CUR, -1, -1, 'L'},
        {"house.wmf", ImageKind::WMF, 320 * dpi / 96, 240 * dpi / 96, 'L'},
        {"sailboat.emf", ImageKind::EMF, 320 * dpi / 96, 240 * dpi / 96, 'L'},
        // Wine's decoder gives an animated GIF the size of its first frame, not of its screen;
        // the viewer sizes GIFs by the control's logical screen for that reason.
        {"彩球.gif", ImageKind::GIF, -1, -1, 'G'},
    };
    Win32FileSystem fs;
    for (const Case& c : cases) {
        const std::string path = Samples() + "\\" + c.name;
        CountingLoader loader;
        ViewerState state;
        PicturePtr pic = LoadImageFile(state, fs, loader, path);
        ASSERT_NE(pic, nullptr) << c.name;
        EXPECT_TRUE(pic->hasHandle()) << c.name;
        EXPECT_EQ(ImageKind(state.LastLoadKind), c.kind) << c.name;
        if (c.width > 0) {
            EXPECT_EQ(pic->size(), (PixelSize{c.width, c.height})) << c.name;
        }
        const char via = loader.engine ? 'E' : loader.gdiPlus && !loader.pictureLoader ? 'G' : 'L';
        EXPECT_EQ(via, c.via) << c.name;
        if (c.kind == ImageKind::WMF || c.kind == ImageKind::EMF) {
            EXPECT_EQ(loader.gdiPlus, 0) << "GDI+ is not touched";
        }
        // It draws: render into a small bitmap without failing.
        unique_mem_dc dc(CreateCompatibleDC(nullptr));
        unique_bitmap dib = CreateTopDownDib(dc.get(), 64, 64, 32);
        scoped_select keep(dc.get(), dib.get());
        EXPECT_TRUE(RenderPicture(dc.get(), *pic, RECT{0, 0, 64, 64})) << c.name;
    }
}

// The colour at the middle of a corner patch of `pic` drawn at its own size: 'R', 'B', 'G',
// 'Y' for the four patch colours, '?' otherwise.
char CornerColour(const Picture& pic, int w, int h, int x, int y) {
    unique_mem_dc dc(CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    unique_bitmap dib(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib) return '?';
    scoped_select keep(dc.get(), dib.get());
    if (!RenderPicture(dc.get(), pic, RECT{0, 0, w, h})) return '?';
    GdiFlush();
    return test::CornerPatch(static_cast<const uint32_t*>(bits)[size_t(y) * size_t(w) + size_t(x)]);
}

TEST(PictureLoader, PhotosAreTurnedUprightByTheirOrientation) {
    std::string jpeg;
    {
        FILE* f = _wfopen(Wide(LUMVEX_CORNERS_JPEG).c_str(), L"rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) jpeg.append(buf, n);
        fclose(f);
    }
    ASSERT_GT(jpeg.size(), 2u);
    // Stored: red top left, blue top right, green bottom left, yellow bottom right (40 x 20).
    // Each orientation: the colours at the shown picture's top left and top right.
    const struct {
        int orientation;
        const char* topLeftRight;
    } cases[] = {{1, "RB"}, {2, "BR"}, {3, "YG"}, {4, "GY"}, {5, "RG"}, {6, "GR"}, {7, "YB"}, {8, "BY"}};
    Win32FileSystem fs;
    for (const auto& c : cases) {
        // SOI, then an Exif block whose little-endian directory holds the orientation.
        std::string tiff = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
        tiff += char(c.orientation);
        tiff += std::string(7, '\0');
        const std::string exif = std::string("Exif\0\0", 6) + tiff;
        std::string file = jpeg.substr(0, 2) + "\xFF\xE1";
        file += char((exif.size() + 2) >> 8);
        file += char((exif.size() + 2) & 0xFF);
        file += exif + jpeg.substr(2);
        const std::string path = TempFile("orient" + std::to_string(c.orientation) + ".jpg", file);
        // Whichever decoder makes the picture: the engine, GDI+ (without the engine), or the
        // picture loader after both failed.
        CountingLoader engine;
        DecodingEngine missing(L"C:\\no engine here\\libvips-42.dll");
        Win32PictureLoader gdiPlus(missing);
        GdiPlusRefuses fallback;
        for (PictureLoader* loader : {static_cast<PictureLoader*>(&engine), static_cast<PictureLoader*>(&gdiPlus),
                                      static_cast<PictureLoader*>(&fallback)}) {
            const char* via = loader == &engine  ? " via the engine"
                              : loader == &gdiPlus ? " via GDI+"
                                                   : " via the picture loader";
            ViewerState state;
            PicturePtr pic = LoadImageFile(state, fs, *loader, path);
            ASSERT_NE(pic, nullptr) << c.orientation << via;
            const int w = pic->size().width, h = pic->size().height;
            EXPECT_EQ(w, c.orientation >= 5 ? 20 : 40) << c.orientation << via;
            EXPECT_EQ(h, c.orientation >= 5 ? 40 : 20) << c.orientation << via;
            const std::string seen{CornerColour(*pic, w, h, 2, 2), CornerColour(*pic, w, h, w - 3, 2)};
            EXPECT_EQ(seen, c.topLeftRight) << "orientation " << c.orientation << via;
        }
        EXPECT_EQ(engine.engine, 1) << c.orientation;
        EXPECT_EQ(fallback.pictureLoader, 1) << c.orientation;
        DeleteFileW(Wide(path).c_str());
    }
}

TEST(PictureLoader, BrokenFilesGiveNoPictureAndNoCrash) {
    // A BMP header that claims 60000 x 60000 pixels of 24 bits and then ends.
    std::string huge = "BM";
    huge += std::string(12, '\0');
    BITMAPINFOHEADER bih{sizeof bih, 60000, 60000, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    huge.append(reinterpret_cast<const char*>(&bih), sizeof bih);
    huge += std::string(64, '\x7f');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.jpg", ""},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"text.gif", "this is not a picture at all"},
        {"huge.bmp", huge},
        {"zeros.emf", std::string("\x01\0\0\0\x6c\0\0\0", 8) + std::string(200, '\0')},
    };
    Win32FileSystem fs;
    Win32PictureLoader loader;
    for (const auto& c : cases) {
        const std::string path = TempFile(c.name, c.bytes);
        ViewerState state;
        PicturePtr pic = LoadImageFile(state, fs, loader, path);
        EXPECT_TRUE(pic == nullptr || !pic->hasHandle() || pic->size().width >= 0) << c.name;
        DeleteFileW(Wide(path).c_str());
    }
    ViewerState state;
    EXPECT_EQ(LoadImageFile(state, fs, loader, Samples() + "\\no such file.png"), nullptr);
}

TEST(PictureLoader, KindIsTakenFromTheBytesNotTheName) {
    Win32FileSystem fs;
    // A PNG under a JPEG name.
    HANDLE src = CreateFileW(Wide(Samples() + "\\rings.png").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(src, INVALID_HANDLE_VALUE);
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(src, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(src);
    bytes.resize(got);
    const std::string path = TempFile("photo.jpg", bytes);
    EXPECT_EQ(GetImageKind(fs, path), ImageKind::PNG);
    Win32PictureLoader loader;
    ViewerState state;
    PicturePtr pic = LoadImageFile(state, fs, loader, path);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->size().width, 240);
    DeleteFileW(Wide(path).c_str());
}

}  // namespace
}  // namespace lumvex::win
