// The wallpaper through the real system call: the desktop takes the bitmap and keeps the
// choice in the user's profile. The desktop's values are put back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include "temp_dir.h"
#include "win32/desktop_wallpaper_win32.h"
#include "win32/registry_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The buffer starts empty, so a failed query returns an empty path.
std::wstring CurrentWallpaper() {
    wchar_t path[MAX_PATH] = L"";
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

// The registry value and the current wallpaper are saved first so they can be put back. Only
// EXPECT is used between here and the restore, so the restore runs even when a check fails.
TEST(WallpaperDesktop, TheSystemTakesTheBitmapAndRemembersIt) {
    Win32Registry reg;
    const std::string key = "Control Panel\\Desktop";
    const RegistryRead saved = reg.readString(RegistryRoot::CurrentUser, key, "Wallpaper");
    std::wstring before = CurrentWallpaper();

    // The folder name holds non-ASCII characters, so the path is passed and stored as full
    // Unicode.
    test::TempDir dir(L"lumvex-墙纸-");
    const std::wstring bmp = dir.file(L"a.bmp");
    // A 1 x 1 24-bit bitmap.
    const BYTE bytes[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24,
                            0, 0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x20, 0x40, 0x80, 0};
    HANDLE f = CreateFileW(bmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes, sizeof bytes, &written, nullptr);
    CloseHandle(f);

    Win32DesktopWallpaper desktop;
    EXPECT_TRUE(desktop.setWallpaper(Utf8(bmp)));
    EXPECT_EQ(CurrentWallpaper(), bmp);
    // The registry holds the same path that the system call took, converted to UTF-8.
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key, "Wallpaper").text, Utf8(bmp))
        << "the choice is kept in the user's profile";

    // SPIF_UPDATEINIFILE writes the restored wallpaper back to the user's profile as well.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, before.data(), SPIF_UPDATEINIFILE);
    // A value that existed is written back with its kind, so an expandable path stays expandable.
    // Otherwise the value the test created is deleted.
    if (saved.state == RegistryRead::State::Text)
        reg.writeString(RegistryRoot::CurrentUser, key, "Wallpaper", saved.text, saved.kind);
    else reg.deleteValue(RegistryRoot::CurrentUser, key, "Wallpaper");
}

}  // namespace
}  // namespace lumvex::win
