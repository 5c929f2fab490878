#include "core/commands/wallpaper.h"

#include "core/app/paths.h"
#include "core/browse/image_kind.h"
#include "core/config/settings.h"
#include "core/image/bmp_writer.h"
#include "core/texts.h"

namespace lumvex {
namespace {

constexpr const char* kTileValue = "TileWallpaper";
constexpr const char* kStyleValue = "WallpaperStyle";

// Puts a value back as it was before this command wrote it.
void Restore(Registry& reg, const char* name, const RegistryRead& old) {
    const std::string key(kDesktopKey);
    switch (old.state) {
        case RegistryRead::State::Missing: reg.deleteValue(RegistryRoot::CurrentUser, key, name); break;
        case RegistryRead::State::Text: reg.writeString(RegistryRoot::CurrentUser, key, name, old.text, old.kind); break;
        case RegistryRead::State::Unreadable: break;  // not a string: nothing this port could write back
    }
}

}  // namespace

WallpaperStyleValues StyleValues(WallpaperStyle style) {
    switch (style) {
        case WallpaperStyle::Center: return {"0", "0"};
        case WallpaperStyle::Tile: return {"1", "0"};
        case WallpaperStyle::Stretch: return {"0", "2"};
    }
    return {nullptr, nullptr};
}

void Wallpaper::Set(WallpaperStyle style) {
    const ViewerState& st = ctx_.state;
    if (!st.ImageShown) return;
    if (!st.CurrentFile.empty() && GetImageKind(ctx_.ports.fs, st.CurrentFile) == ImageKind::BMP) {
        Apply(st.CurrentFile, style);
        return;
    }
    SetConverted(st.CurrentPicture ? st.CurrentPicture->pixels() : Raster{}, style);
}

void Wallpaper::SetFromRaster(const Raster& pixels, WallpaperStyle style) { SetConverted(pixels, style); }

void Wallpaper::SetConverted(const Raster& pixels, WallpaperStyle style) {
    FileSystem& fs = ctx_.ports.fs;
    FileOperations& ops = ctx_.ports.fileOps;
    // Never the drive root or the current folder: without a data folder there is no file.
    const std::string folder = GetDataFolder(fs);
    const std::vector<std::uint8_t> bytes = EncodeBmp24(pixels, BackColorRgb(ctx_.settings.BackColor));
    const std::string path = folder + "\\" + std::string(kWallpaperFileName);
    const std::string kept = folder + "\\" + std::string(kKeptWallpaperFileName);
    // The bitmap there may be the desktop's: it is kept aside until the system takes the
    // new one. The system must never be handed an older bitmap than the one asked for.
    const bool hadOld = !folder.empty() && fs.isFile(path);
    if (folder.empty() || bytes.empty() || (hadOld && !ops.copyFile(path, kept)) || !fs.writeFile(path, bytes)) {
        if (hadOld) ops.deleteFile(kept);
        ctx_.ports.dialogs.showMessage(std::string(text::kCannotCreateFile), MessageIcon::Warning);
        return;
    }
    if (Apply(path, style)) {
        if (hadOld) ops.deleteFile(kept);
        return;
    }
    if (hadOld) ops.moveFile(kept, path);
    else ops.deleteFile(path);
}

bool Wallpaper::Apply(const std::string& bitmapPath, WallpaperStyle style) {
    const Ports& p = ctx_.ports;
    const std::string key(kDesktopKey);
    const WallpaperStyleValues values = StyleValues(style);
    const RegistryRead oldTile = p.registry.readString(RegistryRoot::CurrentUser, key, kTileValue);
    const RegistryRead oldStyle = p.registry.readString(RegistryRoot::CurrentUser, key, kStyleValue);
    // A key that refuses the values leaves the style the desktop had; the picture is set anyway.
    const bool wroteTile = values.tileWallpaper &&
                           p.registry.writeString(RegistryRoot::CurrentUser, key, kTileValue, values.tileWallpaper);
    const bool wroteStyle = values.wallpaperStyle &&
                            p.registry.writeString(RegistryRoot::CurrentUser, key, kStyleValue, values.wallpaperStyle);
    if (p.desktop.setWallpaper(bitmapPath)) return true;
    if (wroteStyle) Restore(p.registry, kStyleValue, oldStyle);
    if (wroteTile) Restore(p.registry, kTileValue, oldTile);
    p.dialogs.showMessage(std::string(text::kWallpaperFailed), MessageIcon::Warning);
    return false;
}

}  // namespace lumvex
