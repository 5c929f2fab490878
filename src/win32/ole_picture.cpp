/*
 * Wraps OLE picture objects behind the Picture type. Pictures come from a file, from memory or
 * from a GDI bitmap, and each is held as an IPicture with its HIMETRIC size and its pixel size.
 * Bytes from a file or from memory are copied into movable global memory and handed to
 * OleLoadPicture through a stream; the file path first checks those bytes with
 * PictureLoaderMayRead. A bitmap picture can also carry a block-reduced copy made by ReducedCopy,
 * which RenderPicture draws instead of the full picture when the target fits inside that copy.
 */
#include "win32/ole_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/image/image_header.h"
#include "core/image/reduction.h"
#include "win32/gdi_util.h"
#include "win32/handles.h"

namespace lumvex::win {
namespace {

// Decodes the `size` bytes in `mem` (movable global memory) through a stream that takes
// the memory over.
PicturePtr PictureFromGlobal(unique_global mem, size_t size) {
    com_ptr<IStream> stream;
    // TRUE makes the stream free the memory when it is released; if creation fails, mem still owns
    // the memory and frees it.
    if (FAILED(CreateStreamOnHGlobal(mem.get(), TRUE, stream.put())) || !stream) return nullptr;
    // Ownership is given up only after the stream exists, so the memory is freed exactly once.
    mem.release();  // the stream frees it now
    com_ptr<IPicture> pic;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(pic.put()))) ||
        !pic)
        return nullptr;
    return std::make_shared<OlePicture>(pic.release());
}

// The pixels a picture object holds: a bitmap's or an icon's own, whatever the object
// measured them at; a metafile's natural size at the screen's DPI.
PixelSize HeldPixels(IPicture* picture, int32_t widthHimetric, int32_t heightHimetric) {
    SHORT type = PICTYPE_NONE;
    OLE_HANDLE handle = 0;
    // Any failed query or null handle yields an empty size.
    if (!picture || FAILED(picture->get_Type(&type)) || FAILED(picture->get_Handle(&handle)) || !handle) return {};
    if (type == PICTYPE_BITMAP) {
        BITMAP bm{};
        if (!GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bm, &bm)) return {};
        // bmHeight is negative for a top-down bitmap, so its magnitude is taken.
        return {bm.bmWidth, std::abs(bm.bmHeight)};
    }
    if (type == PICTYPE_ICON) {
        ICONINFO info{};
        if (!GetIconInfo(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)), &info)) return {};
        // GetIconInfo creates both bitmaps for the caller; these wrappers delete them on return.
        unique_bitmap colour(info.hbmColor), mask(info.hbmMask);
        BITMAP bm{};
        if (!GetObjectW(colour ? colour.get() : mask.get(), sizeof bm, &bm)) return {};
        // A monochrome icon's mask holds its AND and XOR pictures one above the other.
        return {bm.bmWidth, colour ? bm.bmHeight : bm.bmHeight / 2};
    }
    const Dpi dpi = ScreenDpi();
    // HIMETRIC counts 0.01 mm, so 2540 units are one inch: 2540 at 96 DPI gives 96 pixels.
    return {MulDiv(widthHimetric, dpi.x, 2540), MulDiv(heightHimetric, dpi.y, 2540)};
}

}  // namespace

OlePicture::OlePicture(IPicture* picture, bool premultipliedAlpha, PixelSize imageSize)
    : picture_(picture), premultipliedAlpha_(premultipliedAlpha) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (picture_ && SUCCEEDED(picture_->get_Width(&w)) && SUCCEEDED(picture_->get_Height(&h))) {
        width_ = w;
        height_ = h;
    }
    held_ = HeldPixels(picture_.get(), width_, height_);
    // A positive imageSize overrides the held pixels; otherwise the size is what the object holds.
    size_ = imageSize.width > 0 && imageSize.height > 0 ? imageSize : held_;
}

bool OlePicture::hasHandle() const {
    OLE_HANDLE h = 0;
    return picture_ && SUCCEEDED(picture_->get_Handle(&h)) && h != 0;
}

PicturePtr PictureFromBitmap(HBITMAP bitmap, bool premultipliedAlpha, unique_bitmap reduced, SIZE reducedSize,
                             PixelSize imageSize) {
    if (!bitmap) return nullptr;
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    com_ptr<IPicture> pic;
    // With fOwn TRUE the picture deletes the bitmap when released; on failure it was not taken, so
    // it is deleted here. Either way the caller no longer owns the bitmap.
    if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(pic.put()))) || !pic) {
        DeleteObject(bitmap);
        return nullptr;
    }
    auto picture = std::make_shared<OlePicture>(pic.release(), premultipliedAlpha, imageSize);
    // The reduced copy is attached only when one is given; RenderPicture uses it.
    if (reduced) picture->setReduced(std::move(reduced), reducedSize);
    return picture;
}

unique_bitmap ReducedCopy(HBITMAP bitmap, int factor, SIZE* size) {
    DIBSECTION ds{};
    // Only 32-bit DIB sections with reachable bits qualify; GetObjectW returns sizeof DIBSECTION
    // only for a DIB section. A factor below 2 would reduce nothing.
    if (factor < 2 || GetObjectW(bitmap, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return {};
    // A negative biHeight marks a top-down DIB, so its magnitude is the row count.
    const int w = ds.dsBm.bmWidth, h = std::abs(ds.dsBmih.biHeight);
    BlockReducer reducer(w, h, factor);
    if (reducer.width() <= 0 || reducer.height() <= 0) return {};
    void* bits = nullptr;
    unique_bitmap out = CreateTopDownDib(nullptr, reducer.width(), reducer.height(), 32, &bits);
    if (!out) return {};
    // A bottom-up DIB stores its last row first, so row y is read at h - 1 - y. Rows are fed in
    // top-down order, matching the top-down output.
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    const auto* src = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    const size_t stride = static_cast<size_t>(ds.dsBm.bmWidthBytes);
    for (int y = 0; y < reducer.height() * factor; ++y)
        reducer.addRow(y, src + stride * static_cast<size_t>(bottomUp ? h - 1 - y : y), static_cast<uint8_t*>(bits));
    if (size) *size = {reducer.width(), reducer.height()};
    return out;
}

PicturePtr PictureFromMemory(const void* data, size_t size) {
    // The upper limit keeps the size within the LONG that OleLoadPicture takes.
    if (!data || size == 0 || size > 0x7FFFFFFF) return nullptr;
    unique_global mem(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!mem) return nullptr;
    void* p = GlobalLock(mem.get());
    // If the lock fails, unique_global frees the memory.
    if (!p) return nullptr;
    memcpy(p, data, size);
    GlobalUnlock(mem.get());
    return PictureFromGlobal(std::move(mem), size);
}

PicturePtr LoadPictureFile(const std::wstring& path) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return nullptr;
    LARGE_INTEGER size{};
    // Anything beyond this is no picture the toolkit loader could hold anyway.
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart <= 0 || size.QuadPart > (LONGLONG{1} << 30)) return nullptr;
    unique_global mem(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size.QuadPart)));
    if (!mem) return nullptr;
    void* p = GlobalLock(mem.get());
    DWORD got = 0;
    // The 1 GiB cap keeps the size within ReadFile's DWORD; a short read fails.
    bool ok = p && ReadFile(f.get(), p, static_cast<DWORD>(size.QuadPart), &got, nullptr) && got == size.QuadPart;
    // The loader reads past the end of what it does not know, whoever calls this: it gets
    // only files of its formats whose headers fit, checked on the very bytes it is given.
    ok = ok && PictureLoaderMayRead(std::span(static_cast<const std::byte*>(p), got));
    // Unlocked before the stream takes the memory, on every path where it was locked.
    if (p) GlobalUnlock(mem.get());
    if (!ok) return nullptr;
    return PictureFromGlobal(std::move(mem), static_cast<size_t>(size.QuadPart));
}

bool RenderPicture(HDC dc, const Picture& picture, const RECT& target) {
    // Pictures that are not OLE pictures, or that hold no object, are not drawn.
    auto* ole = dynamic_cast<const OlePicture*>(&picture);
    if (!ole || !ole->get()) return false;
    const SIZE small = ole->reducedSize();
    // The reduced copy is used only when the target fits inside it in both directions: a 400x300
    // copy serves a 200x150 target, but a 500x300 target draws the full picture.
    if (ole->reduced() && target.right - target.left <= small.cx && target.bottom - target.top <= small.cy) {
        unique_mem_dc mem(CreateCompatibleDC(dc));
        scoped_select sel(mem.get(), ole->reduced());
        return StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                          mem.get(), 0, 0, small.cx, small.cy, SRCCOPY) != FALSE;
    }
    const LONG w = ole->widthHimetric(), h = ole->heightHimetric();
    // Source rectangle bottom-up in HIMETRIC: the picture's own orientation.
    return SUCCEEDED(ole->get()->Render(dc, target.left, target.top, target.right - target.left,
                                        target.bottom - target.top, 0, h, w, -h, nullptr));
}

}  // namespace lumvex::win
