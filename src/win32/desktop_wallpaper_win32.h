#pragma once
// The desktop wallpaper through SystemParametersInfo.
#include "platform/desktop_wallpaper.h"

namespace lumvex::win {

class Win32DesktopWallpaper : public DesktopWallpaper {
public:
    bool setWallpaper(const std::string& bitmapPath) override;
};

}  // namespace lumvex::win
