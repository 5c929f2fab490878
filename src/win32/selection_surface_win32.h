#pragma once
// The selection frame on the image box and, while an animation shows, on the GIF window
// that covers it; the pixels under it read from what those windows draw themselves.
#include "platform/selection_surface.h"
#include "win32/gif_window.h"
#include "win32/image_box.h"

namespace lumvex::win {

class Win32SelectionSurface : public SelectionSurface {
public:
    Win32SelectionSurface(ImageBox& box, GifWindow& gif) : box_(box), gif_(gif) {}

    void showFrame(const PixelRect& rect, bool solid) override;
    void hideFrame() override;
    Raster displayedPixels(const PixelRect& rect) const override;

private:
    ImageBox& box_;
    GifWindow& gif_;
};

}  // namespace lumvex::win
