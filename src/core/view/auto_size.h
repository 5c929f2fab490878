#pragma once
// The window that sizes itself to the picture: the toggle and the fitting after a paint
// at actual size.
#include <span>

#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/chrome/chrome.h"
#include "core/view/image_view.h"
#include "platform/geometry.h"

namespace lumvex {

struct AutoSizePlan {
    PixelRect rect;
    bool clamped = false;  // the work area or the minimum changed the wanted size
};

// The outer rectangle of `wanted` size around `centre`, no larger than the work area and no
// smaller than the window's own tracking minimum at `dpi`, pushed inside the work area.
AutoSizePlan PlanAutoSize(PixelSize wanted, PixelPoint centre, PixelRect workArea, int32_t dpi = kDesignDpi);

// The work area that holds `p`, else the first one; the screen when there is none.
PixelRect WorkAreaAt(std::span<const PixelRect> areas, PixelPoint p, PixelSize screen);

class AutoSize {
public:
    AutoSize(ViewerContext& ctx, MainFrame& frame, ImageView& view, Chrome& chrome)
        : ctx_(ctx), frame_(frame), view_(view), chrome_(chrome) {}

    void Toggle();
    // The window fitted around the picture: its displayed size (stretchZoom) or its natural
    // size.
    void FitWindowToImage(bool stretchZoom);

private:
    ViewerContext& ctx_;
    MainFrame& frame_;
    ImageView& view_;
    Chrome& chrome_;
};

}  // namespace lumvex
