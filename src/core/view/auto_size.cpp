/*
 * Sizes the window to the shown image. PlanAutoSize turns a wanted outer size and a centre into a
 * rectangle that is at least the minimum size and kept inside a work area, and WorkAreaAt picks
 * the area holding the centre. AutoSize::FitWindowToImage applies the plan, measures the resulting
 * view area and tries once more if it came out wrong. Its parts run under Step, so one that throws
 * is logged and the others still run, and AutoSizing stays set for the whole call.
 */
#include "core/view/auto_size.h"

#include <algorithm>

#include "core/util/scoped_flag.h"
#include "core/util/step.h"
#include "core/util/text.h"

namespace lumvex {

AutoSizePlan PlanAutoSize(PixelSize wanted, PixelPoint centre, PixelRect workArea, int32_t dpi) {
    AutoSizePlan plan;
    const PixelSize minimum = MinimumWindowSize(dpi);
    // The wanted size is first capped by the work area and then raised to the minimum, so the
    // minimum wins when the work area is smaller.
    const int32_t w = std::max(std::min(wanted.width, workArea.width), minimum.width);
    const int32_t h = std::max(std::min(wanted.height, workArea.height), minimum.height);
    plan.clamped = w != wanted.width || h != wanted.height;
    // A 400-wide window centred at x 1200 in an area from 0 to 1280 starts at 1000 and would end
    // at 1400, so the right-edge clamp pulls it back to 880; the right and bottom clamps come last
    // and win over the left and top ones.
    int32_t left = RoundHalfEven(centre.x - w / 2.0), top = RoundHalfEven(centre.y - h / 2.0);
    left = std::max(left, workArea.left);
    top = std::max(top, workArea.top);
    left = std::min(left, workArea.left + workArea.width - w);
    top = std::min(top, workArea.top + workArea.height - h);
    plan.rect = {left, top, w, h};
    return plan;
}

PixelRect WorkAreaAt(std::span<const PixelRect> areas, PixelPoint p, PixelSize screen) {
    for (const PixelRect& a : areas)
        if (p.x >= a.left && p.x < a.left + a.width && p.y >= a.top && p.y < a.top + a.height) return a;
    // A centre outside every area falls back to the first area, and with no areas to the whole
    // screen from the origin.
    if (!areas.empty()) return areas.front();
    return {0, 0, screen.width, screen.height};
}

void AutoSize::Toggle() {
    ctx_.settings.AutoSize = !ctx_.settings.AutoSize;
    chrome_.ApplyChecks();
    // Turning the option on fits at once, stretching the zoom, but only while an image is shown.
    if (ctx_.settings.AutoSize && ctx_.state.ImageShown) FitWindowToImage(true);
}

void AutoSize::FitWindowToImage(bool stretchZoom) {
    ViewerState& st = ctx_.state;
    WindowPort& w = ctx_.ports.window;
    // Full screen and any window state other than Normal are left alone.
    if (st.FullScreenOn || w.windowState() != WindowState::Normal) return;
    // The stored centre stays where the user left the window.
    ScopedFlag sizing(st.AutoSizing);
    Step(ctx_.ports.log, "auto-size: fit window", [&] {
        // With stretchZoom the view's current image box is kept; otherwise the image's twip size
        // is converted to pixels.
        const PixelSize inner = stretchZoom ? PixelSize{view_.imageBox().width, view_.imageBox().height}
                                            : PixelSize{RoundHalfEven(st.ImageWidthTw / st.TwipsPerPixelX),
                                                        RoundHalfEven(st.ImageHeightTw / st.TwipsPerPixelY)};
        const PixelPoint centre{st.WindowCenterX, st.WindowCenterY};
        const PixelRect work = WorkAreaAt(w.workAreas(), centre, w.screenSize());
        // Two passes at most: the second mends what the real frame made of the first.
        for (int pass = 0; pass < 2; ++pass) {
            const PixelRect outer = w.windowRect(), area = frame_.layout().viewArea;
            const AutoSizePlan plan = PlanAutoSize(
                {outer.width - area.width + inner.width, outer.height - area.height + inner.height}, centre, work, w.dpi());
            // On the second pass a plan equal to the window as it stands needs no move.
            if (pass > 0 && plan.rect == outer) break;
            w.moveWindow(plan.rect);
            frame_.ResizeControl();
            const PixelRect now = frame_.layout().viewArea;
            // A clamped plan can grow no further, and an exact view area needs no second pass.
            if (plan.clamped || (now.width == inner.width && now.height == inner.height)) break;
        }
    });
    // Back over the button whose click moved the window.
    Step(ctx_.ports.log, "auto-size: cursor back on its button", [&] {
        if (st.ReturnButton == kNoToolbarButton) return;
        ctx_.ports.commands.putCursorOnButton(st.ReturnButton, {st.ReturnPointX, st.ReturnPointY});
        st.ReturnButton = kNoToolbarButton;
    });
    if (stretchZoom) Step(ctx_.ports.log, "auto-size: centre image", [&] { view_.ImageCenter(); });
}

}  // namespace lumvex
