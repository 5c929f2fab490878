#include "core/app/window_record.h"

#include <algorithm>
#include <cstdint>

namespace lumvex {

WndRecord SaveWinSize(WndRecord current, bool fullScreen, bool autoSize, WindowState state, PixelRect outer) {
    if (fullScreen || autoSize || state == WindowState::Minimized) {
        current.Max = -1;
        return current;
    }
    // Window twips are whole multiples of the twips per pixel, so the pixel values are exact.
    return {outer.left, outer.top, outer.width, outer.height, state == WindowState::Maximized ? 2 : 0};
}

namespace {
// At least one pixel of `r` (taken one pixel wide or high where it is thinner) on `area`.
bool Overlaps(const PixelRect& r, const PixelRect& area) {
    const int64_t right = int64_t(r.left) + std::max(r.width, 1), bottom = int64_t(r.top) + std::max(r.height, 1);
    return r.left < int64_t(area.left) + area.width && right > area.left && r.top < int64_t(area.top) + area.height &&
           bottom > area.top;
}
}  // namespace

InitialPlacement PlanInitialPlacement(const Settings& s, std::span<const PixelRect> workAreas, int32_t dpi) {
    using K = InitialPlacement::Kind;
    if (!s.SaveSize) return {K::DesignedCentered, {}};
    if (s.Wnd.Max != 0) return {K::Maximize, {}};
    int32_t widest = 0, tallest = 0;
    for (const PixelRect& a : workAreas) {
        widest = std::max(widest, a.width);
        tallest = std::max(tallest, a.height);
    }
    // The default size scaled to the DPI may outgrow a small screen at a high scale.
    PixelSize size = DefaultWindowSize(dpi);
    if (!workAreas.empty()) size = {std::min(size.width, widest), std::min(size.height, tallest)};
    const InitialPlacement byDefault{K::DefaultCentered, {0, 0, size.width, size.height}};
    if (s.Wnd.Width == 0 && s.Wnd.Height == 0) return byDefault;
    PixelRect saved{s.Wnd.Left, s.Wnd.Top, s.Wnd.Width, s.Wnd.Height};
    if (!workAreas.empty() && std::none_of(workAreas.begin(), workAreas.end(), [&](const PixelRect& a) { return Overlaps(saved, a); }))
        return byDefault;
    // An edited or damaged record may ask for any size: no window larger than the largest
    // work area, none of a negative size.
    saved.width = std::max(saved.width, 0);
    saved.height = std::max(saved.height, 0);
    if (!workAreas.empty()) {
        saved.width = std::min(saved.width, widest);
        saved.height = std::min(saved.height, tallest);
    }
    return {K::SavedRect, saved};
}

}  // namespace lumvex
