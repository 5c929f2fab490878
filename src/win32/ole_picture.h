#pragma once
// Pictures as OLE picture objects: the bitmap or metafile, its size, and drawing.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "platform/picture.h"
#include "win32/handles.h"

namespace lumvex::win {

class OlePicture : public Picture {
public:
    // Takes over the reference. `premultipliedAlpha`: a 32-bit bitmap's fourth byte is
    // alpha and its colours are premultiplied by it (what the GDI+ decode gives); without
    // it the bitmap is opaque. `imageSize`: the whole image's size when the bitmap is a
    // smaller decode of it; none for a bitmap that is the whole image.
    explicit OlePicture(IPicture* picture, bool premultipliedAlpha = false, PixelSize imageSize = {});

    PixelSize size() const override { return size_; }
    PixelSize heldSize() const override { return held_; }
    // The object's own measure, 1/100 mm: what it is rendered from.
    int32_t widthHimetric() const { return width_; }
    int32_t heightHimetric() const { return height_; }
    bool hasHandle() const override;
    Raster pixels() const override;  // ole_picture_pixels.cpp
    bool isMetafile() const override;
    std::vector<std::uint8_t> enhancedMetafile() const override;
    IPicture* get() const { return picture_.get(); }
    // A smaller copy of the bitmap, drawn instead of it where a drawing is no larger (a
    // fitted photo): shrinking 24 megapixels to a window costs more than a frame's time.
    void setReduced(unique_bitmap reduced, SIZE size) {
        reduced_ = std::move(reduced);
        reducedSize_ = size;
    }
    HBITMAP reduced() const { return reduced_.get(); }
    SIZE reducedSize() const { return reducedSize_; }

private:
    com_ptr<IPicture> picture_;
    int32_t width_ = 0, height_ = 0;
    PixelSize size_, held_;
    bool premultipliedAlpha_ = false;
    unique_bitmap reduced_;
    SIZE reducedSize_{};
};

// A picture object that owns `bitmap` (freed with the last reference), and `reduced`, its
// smaller copy, when there is one; none on failure, and the bitmaps are then freed here.
// `premultipliedAlpha` and `imageSize` as for OlePicture.
PicturePtr PictureFromBitmap(HBITMAP bitmap, bool premultipliedAlpha = false, unique_bitmap reduced = {},
                             SIZE reducedSize = {}, PixelSize imageSize = {});
// The smaller copy of a 32-bit top-down bitmap: each `factor` x `factor` block averaged.
// None for other bitmaps or a factor below 2.
unique_bitmap ReducedCopy(HBITMAP bitmap, int factor, SIZE* size);
// The toolkit's loader: any file OLE decodes (bitmaps, GIF, JPEG, icons, cursors, metafiles).
PicturePtr LoadPictureFile(const std::wstring& path);
// Decodes a picture from bytes in memory.
PicturePtr PictureFromMemory(const void* data, size_t size);

// Draws the whole picture into the rectangle, honouring transparency; false on failure.
bool RenderPicture(HDC dc, const Picture& picture, const RECT& target);

}  // namespace lumvex::win
