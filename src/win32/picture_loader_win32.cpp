#include "win32/picture_loader_win32.h"

#include <windows.h>

#include <objidl.h>  // GDI+ needs it, and the lean Windows headers leave it out
#include <gdiplus.h>

#include <algorithm>
#include <utility>

#include "core/image/reduction.h"
#include "win32/decoding_engine.h"
#include "win32/gdi_util.h"
#include "win32/gdiplus_session.h"
#include "win32/ole_picture.h"
#include "win32/text_conv.h"

namespace lumvex::win {

namespace {
// A decoded bitmap waiting to become a picture object; freed if it never does.
struct DecodedHBitmap : DecodedBitmap {
    explicit DecodedHBitmap(HBITMAP b) : bitmap(b) {}
    ~DecodedHBitmap() override {
        if (bitmap) DeleteObject(bitmap);
    }
    HBITMAP bitmap;
    unique_bitmap reduced;
    SIZE reducedSize{};
    PixelSize imageSize;  // the whole image's, when the bitmap is a smaller decode of it
};

// How much smaller the copy for fitted drawings is, for this screen.
int ReductionFor(HBITMAP bitmap) {
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return 1;
    return ReductionForScreen(bm.bmWidth, bm.bmHeight);
}
// Turned once, where the bitmap is made. The turn and the mirror are two steps: decoders
// disagree on the order of the combined rotate-and-flip types.
void Turn(Gdiplus::GpImage* image, int quarterTurns, bool mirror) {
    using namespace Gdiplus;
    if (const int q = quarterTurns & 3) DllExports::GdipImageRotateFlip(image, static_cast<RotateFlipType>(q));
    if (mirror) DllExports::GdipImageRotateFlip(image, RotateNoneFlipX);
}
// Off the user-interface thread, where decodes run for the neighbours, the smaller copy
// costs the window nothing and makes showing the picture later quick.
DecodedBitmapPtr WithReducedCopy(DecodedBitmapPtr decoded) {
    if (auto* d = dynamic_cast<DecodedHBitmap*>(decoded.get()))
        d->reduced = ReducedCopy(d->bitmap, ReductionFor(d->bitmap), &d->reducedSize);
    return decoded;
}
}  // namespace

Win32PictureLoader::Win32PictureLoader() : engine_(DecodingEngine::BesideProgram()) {}

DecodedBitmapPtr Win32PictureLoader::decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) {
    return WithReducedCopy(DecodeOnly(path, quarterTurns, mirror));
}

DecodedBitmapPtr Win32PictureLoader::decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                                      DecodeSize target) {
    // The bitmap and its smaller copy, both written as the engine decodes.
    unique_bitmap bitmap, reduced;
    SIZE reducedSize{};
    const auto intoBitmaps = [&](int width, int height) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        DecodingEngine::Output out{bitmap ? bits : nullptr};
        const int factor = ReductionForScreen(width, height);
        if (factor >= 2 && (reduced = CreateTopDownDib(nullptr, width / factor, height / factor, 32, &out.reduced))) {
            out.reduction = factor;
            reducedSize = {width / factor, height / factor};
        }
        return out;
    };
    PixelSize imageSize;
    if (!engine_.decodeInto(path, quarterTurns, mirror, target, intoBitmaps, &imageSize)) return nullptr;
    GdiFlush();
    return DecodedFromBitmap(bitmap.release(), imageSize, std::move(reduced), reducedSize);
}

DecodedBitmapPtr DecodedFromBitmap(HBITMAP bitmap, PixelSize imageSize, unique_bitmap reduced, SIZE reducedSize) {
    if (!bitmap) return nullptr;
    auto decoded = std::make_unique<DecodedHBitmap>(bitmap);
    decoded->imageSize = imageSize;
    if (!reduced) return WithReducedCopy(std::move(decoded));
    decoded->reduced = std::move(reduced);
    decoded->reducedSize = reducedSize;
    return decoded;
}

int ReductionForScreen(int width, int height) {
    return ReductionFactor(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

HBITMAP TakeDecodedBitmap(DecodedBitmapPtr decoded) {
    auto* d = dynamic_cast<DecodedHBitmap*>(decoded.get());
    return d ? std::exchange(d->bitmap, nullptr) : nullptr;
}

PicturePtr Win32PictureLoader::loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) {
    // The picture the user waits for: shown as soon as it is decoded.
    return pictureFromDecoded(DecodeOnly(path, quarterTurns, mirror));
}

DecodedBitmapPtr Win32PictureLoader::DecodeOnly(const std::string& path, int quarterTurns, bool mirror) {
    using namespace Gdiplus;
    if (!GdiPlusReady()) return nullptr;
    HBITMAP bitmap = nullptr;
    GpImage* image = nullptr;
    if (DllExports::GdipLoadImageFromFile(Wide(path).c_str(), &image) == Ok && image) {
        Turn(image, quarterTurns, mirror);
        if (DllExports::GdipCreateHBITMAPFromBitmap(reinterpret_cast<GpBitmap*>(image), &bitmap, 0) != Ok) bitmap = nullptr;
        DllExports::GdipDisposeImage(image);
    }
    if (!bitmap) return nullptr;
    return std::make_unique<DecodedHBitmap>(bitmap);
}

PicturePtr Win32PictureLoader::pictureFromDecoded(DecodedBitmapPtr decoded) {
    auto* d = dynamic_cast<DecodedHBitmap*>(decoded.get());
    if (!d) return nullptr;
    return PictureFromBitmap(std::exchange(d->bitmap, nullptr), /*premultipliedAlpha=*/true, std::move(d->reduced),
                             d->reducedSize, d->imageSize);
}

PicturePtr Win32PictureLoader::loadWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) {
    using namespace Gdiplus;
    PicturePtr picture = LoadPictureFile(Wide(path));
    const auto* ole = dynamic_cast<const OlePicture*>(picture.get());
    if (!ole || ((quarterTurns & 3) == 0 && !mirror)) return picture;
    // Only a bitmap is turned; a metafile or an icon has no orientation to honour.
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (FAILED(ole->get()->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(ole->get()->get_Handle(&handle)) ||
        !handle || !GdiPlusReady())
        return picture;
    GpBitmap* copy = nullptr;
    const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    if (DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &copy) != Ok || !copy) return picture;
    Turn(reinterpret_cast<GpImage*>(copy), quarterTurns, mirror);
    HBITMAP turned = nullptr;
    if (DllExports::GdipCreateHBITMAPFromBitmap(copy, &turned, 0) != Ok) turned = nullptr;
    DllExports::GdipDisposeImage(reinterpret_cast<GpImage*>(copy));
    // Should the turn fail, the picture is shown as stored rather than not at all.
    PicturePtr upright = turned ? PictureFromBitmap(turned, /*premultipliedAlpha=*/true) : nullptr;
    return upright ? upright : picture;
}

uint64_t Win32PictureLoader::processMemoryBytes() const {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    if (!GlobalMemoryStatusEx(&m)) return 0;
    // What the machine has, not what is free this moment: the same file opens or is refused
    // the same way whatever else runs. The address space bounds it too.
    return std::min<uint64_t>(m.ullTotalPhys, m.ullTotalVirtual);
}

double Win32Clock::nowMs() const {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return 1000.0 * double(c.QuadPart) / double(freq.QuadPart);
}

}  // namespace lumvex::win
