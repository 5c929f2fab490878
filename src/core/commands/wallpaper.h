#pragma once
// The shown picture as the desktop wallpaper.
#include "core/app/context.h"
#include "platform/raster.h"

namespace lumvex {

enum class WallpaperStyle { Center = 0, Tile = 1, Stretch = 2 };

class Wallpaper {
public:
    explicit Wallpaper(ViewerContext& ctx) : ctx_(ctx) {}

    // The shown picture.
    void Set(WallpaperStyle) {}
    // Given pixels (a selection of the display): written to WallPaper.bmp, then set.
    void SetFromRaster(const Raster&, WallpaperStyle) {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
