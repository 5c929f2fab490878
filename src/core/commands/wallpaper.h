#pragma once
// The shown picture as the desktop wallpaper.
#include <string>
#include <string_view>

#include "core/app/context.h"
#include "platform/raster.h"

namespace lumvex {

enum class WallpaperStyle { Center = 0, Tile = 1, Stretch = 2 };

// The bitmap in the data folder that pictures of other kinds are converted to.
inline constexpr std::string_view kWallpaperFileName = "WallPaper.bmp";
// Beside it, the earlier bitmap while the system is asked to take a new one.
inline constexpr std::string_view kKeptWallpaperFileName = "WallPaper.bak";
// Where the desktop reads its wallpaper style, under the current user.
inline constexpr std::string_view kDesktopKey = "Control Panel\\Desktop";

// The two registry values that say how the desktop shows its wallpaper.
struct WallpaperStyleValues {
    const char* tileWallpaper;
    const char* wallpaperStyle;
};
WallpaperStyleValues StyleValues(WallpaperStyle style);

class Wallpaper {
public:
    explicit Wallpaper(ViewerContext& ctx) : ctx_(ctx) {}

    // The shown picture: a BMP file is used where it lies, any other kind is converted to
    // the data folder's WallPaper.bmp first.
    void Set(WallpaperStyle style);
    // Given pixels (a selection of the display): written to WallPaper.bmp, then set.
    void SetFromRaster(const Raster& pixels, WallpaperStyle style);

private:
    // The pixels written to the data folder's WallPaper.bmp, then set. The earlier bitmap
    // comes back when the system refuses; when the file cannot be written the user is told
    // and nothing is set.
    void SetConverted(const Raster& pixels, WallpaperStyle style);
    // The style into the registry, then the file to the system; the old style comes back
    // when the system refuses (false, after telling the user).
    bool Apply(const std::string& bitmapPath, WallpaperStyle style);

    ViewerContext& ctx_;
};

}  // namespace lumvex
