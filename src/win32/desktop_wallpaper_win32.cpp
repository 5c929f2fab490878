/*
 * Sets the desktop wallpaper through SystemParametersInfo, stored in the user's profile and
 * announced to running windows.
 */
#include "win32/desktop_wallpaper_win32.h"

#include <windows.h>

#include "win32/text_conv.h"

namespace lumvex::win {

bool Win32DesktopWallpaper::setWallpaper(const std::string& bitmapPath) {
    std::wstring path = Wide(bitmapPath);
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}

}  // namespace lumvex::win
