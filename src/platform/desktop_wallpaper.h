#pragma once
// The desktop's wallpaper setting. The style (centred, tiled, stretched) is read by the
// system from the registry when it applies the wallpaper.
#include <string>

namespace lumvex {

struct DesktopWallpaper {
    virtual ~DesktopWallpaper() = default;
    // Makes the bitmap file the wallpaper, stores the choice in the user's profile and
    // tells every window; false when the system refused.
    virtual bool setWallpaper(const std::string& bitmapPath) = 0;
};

}  // namespace lumvex
