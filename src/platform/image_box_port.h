#pragma once
// The image box `IM` inside the viewing area, the cursor over it and the mouse capture.
#include <optional>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/ui_types.h"

namespace lumvex {

struct ImageBoxPort {
    virtual ~ImageBoxPort() = default;

    // Placed in pixels relative to the viewing area.
    virtual void setImageBoxVisible(bool visible) = 0;
    virtual void placeImageBox(const PixelRect& rect) = 0;
    // Empties the box: no background picture, no drawing.
    virtual void clearImageBox() = 0;
    // Actual size: the picture itself is the box's background, drawn at its natural size.
    virtual void setImageBoxPicture(PicturePtr picture) = 0;
    // Fitted or zoomed: the picture drawn stretched into the box's own bitmap, which has
    // the box's size, at `target` (box coordinates); the box keeps no reference to it.
    virtual void drawImageStretched(const PicturePtr& picture, const PixelRect& target) = 0;
    // A cheap stretched preview over the box until hidePreview.
    virtual void showPreview(PicturePtr picture, const PixelRect& target) = 0;
    virtual void hidePreview() = 0;

    virtual void setImageCursor(ImageCursor cursor) = 0;
    // The zoom cursor for every window of the program while Ctrl is held.
    virtual void setScreenZoomCursor(bool on) = 0;
    // Confines the cursor to a screen rectangle (left, top, width, height); none frees it.
    virtual void clipCursor(const std::optional<PixelRect>& screenRect) = 0;
    virtual void releaseMouseCapture() = 0;
    virtual PixelPoint cursorPos() const = 0;
    // Raises (true) or lowers the system's cursor display counter; the cursor shows while
    // the counter returned is 0 or more.
    virtual int showCursor(bool show) = 0;
    // The screen position of the viewing area's top-left client pixel.
    virtual PixelPoint viewAreaOrigin() const = 0;
    // Leave notices for the image box (select mode follows the cursor off the image).
    virtual void trackMouseLeave() = 0;
};

}  // namespace lumvex
