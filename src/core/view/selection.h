#pragma once
// Region selection: a rectangle of the displayed image drawn with a left-button drag (Shift
// held on an image larger than the viewing area), its size in the status bar, and its menu:
// copy, save as BMP, wallpaper. Coordinates are image-box client pixels, i.e. pixels of the
// display at the current zoom, not of the image file.
#include <optional>
#include <string>

#include "core/app/context.h"
#include "core/commands/wallpaper.h"
#include "core/view/image_view.h"
#include "platform/geometry.h"
#include "platform/raster.h"

namespace lumvex {

// The rectangle between the press point and the cursor, whichever way the drag went; the
// cursor is held inside the image box first (0 ... width, 0 ... height).
PixelRect SelectionRect(PixelPoint anchor, PixelPoint cursor, PixelSize box);
// Strictly inside: a point on any of the frame's drawn lines is outside.
bool StrictlyInside(const PixelRect& r, int x, int y);
// "(12,34)": the cursor's position; "(120x80)": the frame's size.
std::string SelectPositionText(int x, int y);
std::string SelectSizeText(int width, int height);

class Selection {
public:
    Selection(ViewerContext& ctx, ImageView& view, Wallpaper& wallpaper)
        : ctx_(ctx), view_(view), wallpaper_(wallpaper) {}

    // Every open, zoom and paint, and Esc, remove the frame.
    void Hide();
    // Shift went down: the status text is kept and the cursor position (or the size of a
    // shown frame) put over it.
    void ShowCursorPosition();
    // Shift went up or the cursor left the image: the kept status text is back.
    void RestoreStatusText();
    // A mouse move over the image while Shift is held and no frame shows: its position.
    void OnPointerMoved(int x, int y);

    void BeginAt(int x, int y);
    void StretchTo(int x, int y);
    void EndAt(int x, int y);
    // Whether a shown frame holds the point strictly inside it.
    bool Contains(int x, int y) const;
    // The frame (or the rubber band of a drag) is drawn.
    bool Visible() const { return band_; }
    // A finished frame with an area is on the image: the commands have something to take.
    bool FrameShown() const { return finished_ && HasArea(); }
    const PixelRect& rect() const { return rect_; }
    // The status text that Shift covered, put back when Shift goes up.
    const std::string& SavedStatusText() const { return savedStatusText_; }
    void PopupMenu();

    void CopyToClipboard();
    void SaveAsBitmap();
    void SetAsWallpaper(WallpaperStyle style);

private:
    bool HasArea() const { return rect_.width > 0 && rect_.height > 0; }
    PixelSize BoxSize() const;
    // The pixels the image box shows under the finished frame; none without one.
    std::optional<Raster> TakePixels() const;

    ViewerContext& ctx_;
    ImageView& view_;  // the box the frame is drawn on, and its cursor
    Wallpaper& wallpaper_;
    PixelPoint anchor_;
    PixelRect rect_;
    bool band_ = false;      // the rubber band is drawn (during a drag and after it)
    bool finished_ = false;  // the solid line under it: the drag ended with a rectangle
    std::string savedStatusText_;
};

}  // namespace lumvex
