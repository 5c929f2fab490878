#pragma once
// The shown picture as the desktop wallpaper.
#include "core/app/context.h"

namespace lumvex {

enum class WallpaperStyle { Center = 0, Tile = 1, Stretch = 2 };

class Wallpaper {
public:
    explicit Wallpaper(ViewerContext& ctx) : ctx_(ctx) {}

    void Set(WallpaperStyle) {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
