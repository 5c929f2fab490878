#include "win32/decoding_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/image/decode_size.h"
#include "core/image/reduction.h"
#include "win32/file_system_win32.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

#ifdef LUMVEX_HAVE_ENGINE
#include <vips/vips.h>
#endif

namespace lumvex::win {

namespace {

bool EndsWithNoCase(const std::wstring& s, const std::wstring& end) {
    return s.size() >= end.size() &&
           CompareStringOrdinal(s.data() + s.size() - end.size(), static_cast<int>(end.size()), end.data(),
                                static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

// The monitor's colour profile; empty when it is sRGB, unknown or unreadable.
std::wstring ScreenProfile() {
    HDC dc = GetDC(nullptr);
    if (!dc) return {};
    DWORD size = MAX_PATH;
    std::wstring name(size, L'\0');
    BOOL ok = GetICMProfileW(dc, &size, name.data());
    if (!ok && size > name.size()) {
        name.resize(size);
        ok = GetICMProfileW(dc, &size, name.data());
    }
    ReleaseDC(nullptr, dc);
    if (!ok) return {};
    name.resize(wcsnlen(name.c_str(), name.size()));
    if (name.empty() || EndsWithNoCase(name, L"sRGB Color Space Profile.icm")) return {};
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return name;
}

// The memory one file was read into, kept for the next: a decode follows another, and
// memory touched for the first time costs several times more than reading a file into it.
// One buffer, and none past this size, so what stays is bounded.
constexpr size_t kKeptReadBytes = size_t{32} << 20;
std::mutex g_keptLock;
std::vector<uint8_t> g_kept;

// A file's bytes, their memory kept for the next file when it goes.
struct FileBytes {
    std::vector<uint8_t> bytes;
    FileBytes() {
        std::lock_guard lock(g_keptLock);
        bytes = std::move(g_kept);
        bytes.clear();
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (bytes.capacity() > kKeptReadBytes) return;
        std::lock_guard lock(g_keptLock);
        if (bytes.capacity() > g_kept.capacity()) g_kept = std::move(bytes);
    }
};

// The whole file, at most `cap` bytes, into `bytes`; empty when it is larger, unreadable or
// empty.
void ReadWhole(const std::wstring& path, uint64_t cap, std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(f, &size) && size.QuadPart > 0 && static_cast<uint64_t>(size.QuadPart) <= cap) {
        try {
            bytes.resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            bytes.clear();
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
            DWORD got = 0;
            if (!ReadFile(f, bytes.data() + done, want, &got, nullptr) || got == 0) break;
            done += got;
        }
        bytes.resize(done);  // a file that shrank meanwhile is decoded as it now is
    }
    CloseHandle(f);
}

// Where the rows of a decoded picture land: each source pixel's place in a bottom-up
// bitmap of the turned and mirrored size, as a start and a step per source row. Bottom-up
// as GDI+ makes them: GDI reports every DIB section's height as positive, so the code that
// reads the bits takes them for bottom-up.
struct Placement {
    int width, height;  // the decoded picture, before turning
    int quarterTurns;
    bool mirror;
    int outWidth() const { return (quarterTurns & 1) ? height : width; }
    int outHeight() const { return (quarterTurns & 1) ? width : height; }
    // The pixel index in the bitmap of source pixel (x, y).
    ptrdiff_t at(int x, int y) const {
        int dx = x, dy = y;
        switch (quarterTurns & 3) {
            case 1: dx = height - 1 - y; dy = x; break;
            case 2: dx = width - 1 - x; dy = height - 1 - y; break;
            case 3: dx = y; dy = width - 1 - x; break;
            default: break;
        }
        if (mirror) dx = outWidth() - 1 - dx;
        return static_cast<ptrdiff_t>(outHeight() - 1 - dy) * outWidth() + dx;
    }
};

// One source row of RGB or RGBA bytes to premultiplied BGRA pixels `step` pixels apart.
template <int Bands, bool Contiguous>
void ConvertRow(const uint8_t* s, int width, uint8_t* d, ptrdiff_t step) {
    const ptrdiff_t advance = (Contiguous ? 1 : step) * 4;
    for (int x = 0; x < width; ++x, s += Bands, d += advance) {
        const uint32_t a = Bands == 4 ? s[3] : 255u;
        uint32_t b = s[2], g = s[1], r = s[0];
        if (a != 255) {
            b = (b * a + 127) / 255;
            g = (g * a + 127) / 255;
            r = (r * a + 127) / 255;
        }
        // One store per pixel: B, G, R, A in memory order.
        const uint32_t pixel = b | g << 8 | r << 16 | a << 24;
        std::memcpy(d, &pixel, 4);
    }
}

// Rows `top` .. `top + rows` of the decoded picture, `stride` bytes apart, into `bgra`.
void PlaceRows(const Placement& p, const uint8_t* rows, size_t stride, int bands, int top, int count, uint8_t* bgra) {
    const ptrdiff_t step = p.width > 1 ? p.at(1, 0) - p.at(0, 0) : 1;
    for (int i = 0; i < count; ++i) {
        const uint8_t* s = rows + stride * static_cast<size_t>(i);
        uint8_t* d = bgra + p.at(0, top + i) * 4;
        if (bands == 4) {
            if (step == 1) ConvertRow<4, true>(s, p.width, d, 1);
            else ConvertRow<4, false>(s, p.width, d, step);
        } else {
            if (step == 1) ConvertRow<3, true>(s, p.width, d, 1);
            else ConvertRow<3, false>(s, p.width, d, step);
        }
    }
}

#ifdef LUMVEX_HAVE_ENGINE

// The engine's functions, found by name in the DLL; the headers only give their types.
#define LUMVEX_ENGINE_FUNCTIONS(X)                                                                                  \
    X(vips_init) X(vips_shutdown) X(vips_cache_set_max) X(vips_cache_set_max_mem) X(vips_concurrency_set)            \
    X(vips_block_untrusted_set) X(vips_operation_block_set) X(vips_error_clear) X(vips_foreign_find_load_buffer) X(vips_image_new_from_buffer)  \
    X(vips_image_get_width) X(vips_image_get_height) X(vips_image_get_bands) X(vips_image_get_format)               \
    X(vips_image_get_typeof) X(vips_image_guess_interpretation) X(vips_icc_transform) X(vips_colourspace)            \
    X(vips_cast) X(vips_rshift_const1) X(vips_extract_band) X(vips_sink_disc)   \
    X(vips_thread_shutdown) X(g_free) X(g_object_unref)

struct EngineApi {
#define LUMVEX_ENGINE_MEMBER(name) decltype(&::name) name = nullptr;
    LUMVEX_ENGINE_FUNCTIONS(LUMVEX_ENGINE_MEMBER)
#undef LUMVEX_ENGINE_MEMBER
};

EngineApi g_api;
std::mutex g_apiLock;  // guards the start and the shutdown of the one engine in the process
bool g_started = false;
bool g_shutDown = false;

bool Bind(HMODULE dll) {
    EngineApi api;
    bool all = true;
#define LUMVEX_ENGINE_BIND(name)                                                             \
    api.name = reinterpret_cast<decltype(api.name)>(reinterpret_cast<void*>(GetProcAddress(dll, #name))); \
    all = all && api.name;
    LUMVEX_ENGINE_FUNCTIONS(LUMVEX_ENGINE_BIND)
#undef LUMVEX_ENGINE_BIND
    if (all) g_api = api;
    return all;
}

// An image the engine made, released by the engine: its memory is not the program's heap.
class Image {
public:
    Image() = default;
    explicit Image(VipsImage* i) : image_(i) {}
    Image(Image&& o) noexcept : image_(std::exchange(o.image_, nullptr)) {}
    Image& operator=(Image&& o) noexcept {
        std::swap(image_, o.image_);
        return *this;
    }
    ~Image() {
        if (image_) g_api.g_object_unref(image_);
    }
    VipsImage* get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }

private:
    VipsImage* image_ = nullptr;
};

// One step of the pipeline: the image it made, or none (and the engine's error forgotten).
template <class Step>
Image Then(Step step) {
    VipsImage* out = nullptr;
    if (step(&out) != 0 || !out) {
        if (out) g_api.g_object_unref(out);
        g_api.vips_error_clear();
        return {};
    }
    return Image(out);
}

// The loaders the engine may use, by the name it finds from the bytes: the kinds the viewer
// hands it, and nothing else that happens to be built in.
bool AllowedLoader(const char* name) {
    static constexpr const char* kAllowed[] = {"VipsForeignLoadJpegBuffer", "VipsForeignLoadPngBuffer",
                                               "VipsForeignLoadTiffBuffer", "VipsForeignLoadWebpBuffer",
                                               "VipsForeignLoadHeifBuffer", "VipsForeignLoadSvgBuffer"};
    if (!name) return false;
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const char* a) { return std::strcmp(a, name) == 0; });
}

// Largest pictures it decodes: what a 32-bit bitmap can hold, and what a file may weigh.
constexpr int64_t kMaxPixels = (int64_t{1} << 31) / 4;
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;
constexpr uint64_t kMaxSvgBytes = uint64_t{32} << 20;

// The load options that shrink on load to cover `target`, for a picture of w x h.
std::string ShrinkOptions(const char* loader, int w, int h, DecodeSize target) {
    const ShrinkFormat format = std::strcmp(loader, "VipsForeignLoadJpegBuffer") == 0   ? ShrinkFormat::Jpeg
                                : std::strcmp(loader, "VipsForeignLoadWebpBuffer") == 0 ? ShrinkFormat::WebP
                                : std::strcmp(loader, "VipsForeignLoadSvgBuffer") == 0  ? ShrinkFormat::Svg
                                                                                        : ShrinkFormat::Other;
    const ShrinkOnLoad shrink = ChooseShrink(format, w, h, target);
    if (shrink.jpegShrink > 1) return "shrink=" + std::to_string(shrink.jpegShrink);
    if (shrink.scale == 1.0) return {};
    char buf[64];
    snprintf(buf, sizeof buf, "scale=%.6f", shrink.scale);
    return buf;
}

// The picture as 8-bit RGB or RGBA in the display's colours.
Image ToDisplayRgb(Image in, const std::wstring& displayProfile) {
    VipsImage* const i = in.get();
    const std::string display = displayProfile.empty() ? std::string("srgb") : Utf8(displayProfile);
    const VipsInterpretation kind = g_api.vips_image_guess_interpretation(i);
    const bool tagged = g_api.vips_image_get_typeof(i, VIPS_META_ICC_NAME) != 0;
    const bool cmyk = kind == VIPS_INTERPRETATION_CMYK;
    if (tagged || cmyk || !displayProfile.empty()) {
        // Untagged pictures are sRGB; CMYK without a profile gets a generic press profile.
        const char* assumed = cmyk ? "cmyk" : "srgb";
        Image managed = Then([&](VipsImage** out) {
            return g_api.vips_icc_transform(i, out, display.c_str(), "embedded", TRUE, "input_profile", assumed,
                                            "depth", 8, nullptr);
        });
        // A broken profile: the pixels as they are rather than no picture.
        if (managed) in = std::move(managed);
    }
    if (g_api.vips_image_guess_interpretation(in.get()) != VIPS_INTERPRETATION_sRGB ||
        g_api.vips_image_get_bands(in.get()) < 3) {
        Image srgb = Then([&](VipsImage** out) {
            return g_api.vips_colourspace(in.get(), out, VIPS_INTERPRETATION_sRGB, nullptr);
        });
        if (!srgb) return {};
        in = std::move(srgb);
    }
    const VipsBandFormat format = g_api.vips_image_get_format(in.get());
    if (format == VIPS_FORMAT_USHORT) {
        in = Then([&](VipsImage** out) { return g_api.vips_rshift_const1(in.get(), out, 8, nullptr); });
        if (!in) return {};
    }
    if (g_api.vips_image_get_format(in.get()) != VIPS_FORMAT_UCHAR) {
        in = Then([&](VipsImage** out) { return g_api.vips_cast(in.get(), out, VIPS_FORMAT_UCHAR, nullptr); });
        if (!in) return {};
    }
    const int bands = g_api.vips_image_get_bands(in.get());
    if (bands > 4) {
        in = Then([&](VipsImage** out) { return g_api.vips_extract_band(in.get(), out, 0, "n", 4, nullptr); });
    } else if (bands < 3) {
        return {};
    }
    return in;
}

// Hands the decoded rows, in order, to where the caller wants the pixels, and makes the
// smaller copy of them on the way while they are at hand.
struct Sink {
    Placement placement;
    int bands;
    DecodingEngine::Output out;
    std::optional<BlockReducer> reducer;
    // The copy follows the rows only while they land as whole rows in order; a turned or
    // mirrored picture is reduced once it is complete.
    bool reduceAsRowsCome() const { return reducer && (placement.quarterTurns & 3) == 0 && !placement.mirror; }
    uint8_t* row(int y) const {  // row y of the bitmap, counted from the top
        return static_cast<uint8_t*>(out.pixels) +
               static_cast<size_t>(placement.outHeight() - 1 - y) * static_cast<size_t>(placement.outWidth()) * 4;
    }
    static int Write(VipsRegion* region, VipsRect* area, void* a) {
        auto* sink = static_cast<Sink*>(a);
        // Bytes of one band each: the pixels' address without the engine's size lookup.
        const size_t stride = VIPS_REGION_LSKIP(region);
        const uint8_t* rows = region->data + size_t(area->top - region->valid.top) * stride +
                              size_t(area->left - region->valid.left) * size_t(sink->bands);
        PlaceRows(sink->placement, rows, stride, sink->bands, area->top, area->height,
                  static_cast<uint8_t*>(sink->out.pixels));
        if (sink->reduceAsRowsCome())
            for (int y = area->top; y < area->top + area->height; ++y)
                sink->reducer->addRow(y, sink->row(y), static_cast<uint8_t*>(sink->out.reduced));
        return 0;
    }
    void finish() {
        if (!reducer || reduceAsRowsCome()) return;
        for (int y = 0; y < placement.outHeight(); ++y) reducer->addRow(y, row(y), static_cast<uint8_t*>(out.reduced));
    }
};

bool Decode(const std::wstring& path, int quarterTurns, bool mirror, DecodeSize target,
            const std::wstring& displayProfile, const DecodingEngine::Allocate& allocate, PixelSize* imageSize) {
    // Read here, not by the engine: a drawing can then reach no other file through a
    // reference relative to its own, and the engine never opens a path at all.
    // Declared before the engine's images, which read from it until they go.
    FileBytes file;
    std::vector<uint8_t>& bytes = file.bytes;
    ReadWhole(path, kMaxFileBytes, bytes);
    if (bytes.empty()) return false;
    const char* loader = g_api.vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    if (!AllowedLoader(loader)) {
        g_api.vips_error_clear();
        return false;
    }
    if (std::strcmp(loader, "VipsForeignLoadSvgBuffer") == 0 && bytes.size() > kMaxSvgBytes) return false;
    if (quarterTurns & 1) std::swap(target.width, target.height);
    // Read top to bottom, once: no second copy of the pixels is kept for random access.
    const auto load = [&](const std::string& options) {
        return Then([&](VipsImage** out) {
            *out = g_api.vips_image_new_from_buffer(bytes.data(), bytes.size(), options.c_str(), "access",
                                                    VIPS_ACCESS_SEQUENTIAL, nullptr);
            return *out ? 0 : -1;
        });
    };
    // The header alone first (nothing is decoded yet), to choose the shrink.
    Image image = load("");

    if (!image) return false;
    const int fullW = g_api.vips_image_get_width(image.get()), fullH = g_api.vips_image_get_height(image.get());
    const std::string options = ShrinkOptions(loader, fullW, fullH, target);
    if (!options.empty()) image = load(options);
    if (!image) return false;
    const int64_t w = g_api.vips_image_get_width(image.get()), h = g_api.vips_image_get_height(image.get());
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return false;
    image = ToDisplayRgb(std::move(image), displayProfile);
    if (!image) return false;

    // Each strip goes straight to its place in the caller's memory as the engine makes it:
    // no picture-sized buffer of the engine's own, and no second pass over the pixels.
    Sink sink{{static_cast<int>(w), static_cast<int>(h), quarterTurns, mirror}, g_api.vips_image_get_bands(image.get()),
              {}, std::nullopt};
    sink.out = allocate(sink.placement.outWidth(), sink.placement.outHeight());
    if (!sink.out.pixels) return false;
    if (sink.out.reduced && sink.out.reduction >= 2)
        sink.reducer.emplace(sink.placement.outWidth(), sink.placement.outHeight(), sink.out.reduction);
    if (g_api.vips_sink_disc(image.get(), &Sink::Write, &sink) != 0) {
        g_api.vips_error_clear();
        return false;
    }
    sink.finish();
    if (imageSize) *imageSize = (quarterTurns & 1) ? PixelSize{fullH, fullW} : PixelSize{fullW, fullH};
    return true;
}

#endif  // LUMVEX_HAVE_ENGINE

}  // namespace

DecodingEngine::DecodingEngine(std::wstring dllPath) : dllPath_(std::move(dllPath)) {}

DecodingEngine& DecodingEngine::BesideProgram() {
    static DecodingEngine engine(ProgramFolder() + L"\\libvips-42.dll");
    return engine;
}

bool DecodingEngine::available() {
    std::call_once(once_, [this] { ready_ = start(); });
    return ready_;
}

std::wstring DecodingEngine::displayProfile() {
    return available() ? displayProfile_ : std::wstring{};
}

bool DecodingEngine::start() {
#ifdef LUMVEX_HAVE_ENGINE
    // Only this file: no search path, and its own imports looked for beside it first.
    if (dllPath_.empty() || dllPath_.find_first_of(L"\\/") == std::wstring::npos) return false;
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE dll = LoadLibraryExW(dllPath_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(oldMode);
    if (!dll) return false;
    std::lock_guard lock(g_apiLock);
    if (g_shutDown) return false;
    if (!g_started) {
        if (!Bind(dll) || g_api.vips_init("lumvex") != 0) return false;
        // The viewer's own cache holds the pictures; the engine keeps none of its steps.
        g_api.vips_cache_set_max(0);
        g_api.vips_cache_set_max_mem(0);
        // Two workers per decode: the viewer runs at most a couple of decodes at once.
        g_api.vips_concurrency_set(2);
        // Loaders the engine itself calls unsafe for untrusted files stay off. The drawing
        // loader is among them for what a drawing may reference; it gets its bytes from
        // memory here, with no base to resolve a reference against, so it reads nothing else.
        g_api.vips_block_untrusted_set(TRUE);
        g_api.vips_operation_block_set("VipsForeignLoadSvg", FALSE);
        g_started = true;
    }
    displayProfile_ = ScreenProfile();
    return true;
#else
    return false;
#endif
}

bool DecodingEngine::decodeInto(const std::string& path, int quarterTurns, bool mirror, DecodeSize target,
                                const Allocate& allocate, PixelSize* imageSize) {
#ifdef LUMVEX_HAVE_ENGINE
    if (!available()) return false;
    try {
        return Decode(Wide(path), quarterTurns, mirror, target, displayProfile_, allocate, imageSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
#else
    (void)path, (void)quarterTurns, (void)mirror, (void)target, (void)allocate, (void)imageSize;
    return false;
#endif
}

HBITMAP DecodingEngine::decode(const std::string& path, int quarterTurns, bool mirror, DecodeSize target,
                               PixelSize* imageSize) {
    unique_bitmap bitmap;
    const auto intoBitmap = [&](int width, int height) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        return Output{bitmap ? bits : nullptr};
    };
    if (!decodeInto(path, quarterTurns, mirror, target, intoBitmap, imageSize)) return nullptr;
    GdiFlush();
    return bitmap.release();
}

void ShutdownDecodingEngine() {
#ifdef LUMVEX_HAVE_ENGINE
    std::lock_guard lock(g_apiLock);
    if (g_started && !g_shutDown) g_api.vips_shutdown();
    g_shutDown = true;
#endif
}

}  // namespace lumvex::win
