#pragma once
// The desktop's wallpaper setting: the paths it was given, and a hook that sees the world
// at the moment of the call.
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop_wallpaper.h"

namespace lumvex::test {

struct FakeDesktopWallpaper : DesktopWallpaper {
    bool setWallpaper(const std::string& bitmapPath) override {
        paths.push_back(bitmapPath);
        if (onSet) onSet(bitmapPath);
        if (refuse) return false;
        wallpaper = bitmapPath;
        return true;
    }
    bool refuse = false;
    std::string wallpaper;
    std::vector<std::string> paths;
    std::function<void(const std::string&)> onSet;
};

}  // namespace lumvex::test
