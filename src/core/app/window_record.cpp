#include "core/app/window_record.h"

namespace lumvex {

WndRecord SaveWinSize(WndRecord current, bool fullScreen, bool autoSize, WindowState state, PixelRect outer) {
    if (fullScreen || autoSize || state == WindowState::Minimized) {
        current.Max = -1;
        return current;
    }
    // Window twips are whole multiples of the twips per pixel, so the pixel values are exact.
    return {outer.left, outer.top, outer.width, outer.height, state == WindowState::Maximized ? 2 : 0};
}

InitialPlacement PlanInitialPlacement(const Settings& s) {
    using K = InitialPlacement::Kind;
    if (!s.SaveSize) return {K::DesignedCentered, {}};
    if (s.Wnd.Max != 0) return {K::Maximize, {}};
    if (s.Wnd.Width != 0 || s.Wnd.Height != 0) return {K::SavedRect, {s.Wnd.Left, s.Wnd.Top, s.Wnd.Width, s.Wnd.Height}};
    return {K::DefaultCentered, {0, 0, 800, 550}};
}

}  // namespace lumvex
