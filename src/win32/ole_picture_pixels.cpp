// Reading a picture object back: its pixels at the natural size, and a metafile's bytes.
#include <algorithm>
#include <cstring>
#include <limits>

#include "win32/gdi_util.h"
#include "win32/ole_picture.h"

namespace lumvex::win {
namespace {

// OLE keeps handles in 32 bits; handles are sign-extended to pointer size.
template <class H>
H HandleOf(OLE_HANDLE h) {
    return reinterpret_cast<H>(static_cast<INT_PTR>(static_cast<LONG>(h)));
}

// Far beyond any picture the viewer shows; a claimed size above it is not worth the memory.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

bool Sensible(int width, int height) {
    return width > 0 && height > 0 && std::int64_t{width} * height <= kMaxPixels;
}

Raster Blank(int width, int height) {
    Raster r{width, height, {}};
    r.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return r;
}

// Any bitmap as 32-bit top-down BGRA; the fourth byte as GDI leaves it.
Raster ReadBits(HBITMAP bitmap, int width, int height) {
    if (!Sensible(width, height)) return {};
    Raster r = Blank(width, height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    window_dc screen(nullptr);
    if (GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), r.argb.data(), &bi, DIB_RGB_COLORS) != height)
        return {};
    return r;
}

std::uint32_t Unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    const auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

Raster BitmapPixels(HBITMAP bitmap, bool premultipliedAlpha) {
    DIBSECTION ds{};
    const int got = GetObjectW(bitmap, sizeof ds, &ds);
    if (got < static_cast<int>(sizeof(BITMAP))) return {};
    const int width = ds.dsBm.bmWidth, height = ds.dsBm.bmHeight;
    const bool dib32 = got == static_cast<int>(sizeof ds) && ds.dsBm.bmBitsPixel == 32 && ds.dsBm.bmBits &&
                       ds.dsBmih.biCompression == BI_RGB;
    if (premultipliedAlpha && dib32 && Sensible(width, height)) {
        // The bits themselves, so the alpha byte is surely the one the decoder wrote.
        GdiFlush();
        Raster r = Blank(width, height);
        const bool bottomUp = ds.dsBmih.biHeight > 0;
        const auto* bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bits + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * ds.dsBm.bmWidthBytes;
            std::uint32_t* out = r.argb.data() + static_cast<std::size_t>(y) * width;
            std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
            for (int x = 0; x < width; ++x) out[x] = Unpremultiply(out[x]);
        }
        return r;
    }
    Raster r = ReadBits(bitmap, width, height);
    for (std::uint32_t& p : r.argb) p |= 0xFF000000;
    return r;
}

Raster IconPixels(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    unique_bitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    if (!mask || !GetObjectW(mask.get(), sizeof bm, &bm)) return {};
    const int width = bm.bmWidth;
    // A monochrome icon keeps its AND mask over its XOR picture in one bitmap twice as high.
    const int height = colour ? bm.bmHeight : bm.bmHeight / 2;
    Raster andMask = ReadBits(mask.get(), width, colour ? height : 2 * height);
    if (andMask.empty()) return {};
    Raster r;
    if (colour) {
        BITMAP cbm{};
        if (!GetObjectW(colour.get(), sizeof cbm, &cbm) || cbm.bmWidth != width || cbm.bmHeight != height) return {};
        r = ReadBits(colour.get(), width, height);
        if (r.empty()) return {};
        const bool hasAlpha = cbm.bmBitsPixel == 32 && std::any_of(r.argb.begin(), r.argb.end(), [](std::uint32_t p) { return p >> 24; });
        if (hasAlpha) return r;  // an icon's alpha is straight
    } else {
        r = Blank(width, height);
        std::copy(andMask.argb.begin() + static_cast<std::ptrdiff_t>(r.argb.size()), andMask.argb.end(), r.argb.begin());
    }
    // White in the AND mask is the screen showing through; the inverting pixels of a
    // monochrome cursor have no colour of their own either.
    for (std::size_t i = 0; i < r.argb.size(); ++i)
        r.argb[i] = (andMask.argb[i] & 0xFFFFFF) ? 0 : (r.argb[i] | 0xFF000000);
    return r;
}

// A drawing rendered at its natural size. Drawn once on black and once on white: where the
// two differ the drawing let the background through, which gives its alpha.
Raster MetafilePixels(const OlePicture& picture) {
    const int width = picture.size().width, height = picture.size().height;
    if (!Sensible(width, height)) return {};
    window_dc screen(nullptr);
    unique_mem_dc dc(CreateCompatibleDC(screen.get()));
    if (!dc) return {};
    const RECT all{0, 0, width, height};
    Raster onColour[2];
    for (int pass = 0; pass < 2; ++pass) {
        void* bits = nullptr;
        unique_bitmap dib = CreateTopDownDib(screen.get(), width, height, 32, &bits);
        if (!dib || !bits) return {};
        HGDIOBJ old = SelectObject(dc.get(), dib.get());
        std::memset(bits, pass ? 0xFF : 0x00, static_cast<std::size_t>(width) * height * 4);
        const bool drawn = RenderPicture(dc.get(), picture, all);
        GdiFlush();
        SelectObject(dc.get(), old);
        if (!drawn) return {};
        onColour[pass] = Blank(width, height);
        std::memcpy(onColour[pass].argb.data(), bits, onColour[pass].argb.size() * 4);
    }
    Raster r = Blank(width, height);
    for (std::size_t i = 0; i < r.argb.size(); ++i) {
        const std::uint32_t black = onColour[0].argb[i], white = onColour[1].argb[i];
        int through = 0;
        for (int shift : {0, 8, 16})
            through = std::max(through, int((white >> shift) & 0xFF) - int((black >> shift) & 0xFF));
        const std::uint32_t a = static_cast<std::uint32_t>(255 - std::clamp(through, 0, 255));
        // On black the colour is already multiplied by its alpha.
        r.argb[i] = Unpremultiply(a << 24 | (black & 0xFFFFFF));
    }
    return r;
}

}  // namespace

Raster OlePicture::pixels() const {
    if (!picture_) return {};
    SHORT type = PICTYPE_NONE;
    OLE_HANDLE handle = 0;
    if (FAILED(picture_->get_Type(&type)) || FAILED(picture_->get_Handle(&handle)) || !handle) return {};
    switch (type) {
        case PICTYPE_BITMAP: return BitmapPixels(HandleOf<HBITMAP>(handle), premultipliedAlpha_);
        case PICTYPE_ICON: return IconPixels(HandleOf<HICON>(handle));
        case PICTYPE_METAFILE:
        case PICTYPE_ENHMETAFILE: return MetafilePixels(*this);
        default: return {};
    }
}

bool OlePicture::isMetafile() const {
    SHORT type = PICTYPE_NONE;
    return picture_ && SUCCEEDED(picture_->get_Type(&type)) && (type == PICTYPE_METAFILE || type == PICTYPE_ENHMETAFILE);
}

std::vector<std::uint8_t> OlePicture::enhancedMetafile() const {
    SHORT type = PICTYPE_NONE;
    OLE_HANDLE handle = 0;
    if (!picture_ || FAILED(picture_->get_Type(&type)) || FAILED(picture_->get_Handle(&handle)) || !handle) return {};
    const auto bytesOf = [](HENHMETAFILE emf) {
        std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
        if (bytes.empty() || GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data()) != bytes.size()) return std::vector<std::uint8_t>{};
        return bytes;
    };
    if (type == PICTYPE_ENHMETAFILE) return bytesOf(HandleOf<HENHMETAFILE>(handle));
    if (type != PICTYPE_METAFILE) return {};
    // A Windows metafile becomes an enhanced one of the picture's own size.
    const auto wmf = HandleOf<HMETAFILE>(handle);
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    if (bits.empty() || GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data()) != bits.size()) return {};
    METAFILEPICT frame{MM_ANISOTROPIC, width_, height_, nullptr};
    HENHMETAFILE emf = SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, &frame);
    if (!emf) return {};
    std::vector<std::uint8_t> bytes = bytesOf(emf);
    DeleteEnhMetaFile(emf);
    return bytes;
}

}  // namespace lumvex::win
