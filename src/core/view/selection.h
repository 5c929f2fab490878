#pragma once
// Region selection: a rectangle drawn over the shown picture with Shift, and its menu.
#include "core/app/context.h"
#include "core/commands/wallpaper.h"

namespace lumvex {

class Selection {
public:
    explicit Selection(ViewerContext& ctx) : ctx_(ctx) {}

    // Every open, zoom and paint hides the frame.
    void Hide() {}
    // Shift went down over the picture: the cursor position in the status bar.
    void ShowCursorPosition() {}
    void BeginAt(int, int) {}
    void StretchTo(int, int) {}
    void EndAt(int, int) {}
    // Whether a shown frame holds the point (image-box pixels).
    bool Contains(int, int) const { return false; }
    void PopupMenu() {}

    void CopyToClipboard() {}
    void SaveAsBitmap() {}
    void SetAsWallpaper(WallpaperStyle) {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
