#include "win32/ole_picture.h"

#include <cstring>
#include <utility>

#include "win32/handles.h"

namespace lumvex::win {
namespace {

// Decodes the `size` bytes in `mem` (movable global memory) through a stream that takes
// the memory over.
PicturePtr PictureFromGlobal(unique_global mem, size_t size) {
    com_ptr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(mem.get(), TRUE, stream.put())) || !stream) return nullptr;
    mem.release();  // the stream frees it now
    com_ptr<IPicture> pic;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(pic.put()))) ||
        !pic)
        return nullptr;
    return std::make_shared<OlePicture>(pic.release());
}

}  // namespace

OlePicture::OlePicture(IPicture* picture, bool premultipliedAlpha)
    : picture_(picture), premultipliedAlpha_(premultipliedAlpha) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (picture_ && SUCCEEDED(picture_->get_Width(&w)) && SUCCEEDED(picture_->get_Height(&h))) {
        width_ = w;
        height_ = h;
    }
}

bool OlePicture::hasHandle() const {
    OLE_HANDLE h = 0;
    return picture_ && SUCCEEDED(picture_->get_Handle(&h)) && h != 0;
}

PicturePtr PictureFromBitmap(HBITMAP bitmap, bool premultipliedAlpha) {
    if (!bitmap) return nullptr;
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    com_ptr<IPicture> pic;
    if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(pic.put()))) || !pic) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return std::make_shared<OlePicture>(pic.release(), premultipliedAlpha);
}

PicturePtr PictureFromMemory(const void* data, size_t size) {
    if (!data || size == 0 || size > 0x7FFFFFFF) return nullptr;
    unique_global mem(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!mem) return nullptr;
    void* p = GlobalLock(mem.get());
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
    bool ok = p && ReadFile(f.get(), p, static_cast<DWORD>(size.QuadPart), &got, nullptr) && got == size.QuadPart;
    if (p) GlobalUnlock(mem.get());
    if (!ok) return nullptr;
    return PictureFromGlobal(std::move(mem), static_cast<size_t>(size.QuadPart));
}

bool RenderPicture(HDC dc, const Picture& picture, const RECT& target) {
    auto* ole = dynamic_cast<const OlePicture*>(&picture);
    if (!ole || !ole->get()) return false;
    const LONG w = picture.widthHimetric(), h = picture.heightHimetric();
    // Source rectangle bottom-up in HIMETRIC: the picture's own orientation.
    return SUCCEEDED(ole->get()->Render(dc, target.left, target.top, target.right - target.left,
                                        target.bottom - target.top, 0, h, w, -h, nullptr));
}

}  // namespace lumvex::win
