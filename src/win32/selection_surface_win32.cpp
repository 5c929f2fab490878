#include "win32/selection_surface_win32.h"

namespace lumvex::win {

void Win32SelectionSurface::showFrame(const PixelRect& rect, bool solid) {
    // Both draw it: the GIF window lies at the box's top-left corner, so the coordinates
    // agree, and whichever is on top shows its own copy.
    const SelectionFrame f{RECT{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height}, solid};
    box_.SetSelectionFrame(f);
    gif_.SetSelectionFrame(f);
}

void Win32SelectionSurface::hideFrame() {
    box_.SetSelectionFrame(std::nullopt);
    gif_.SetSelectionFrame(std::nullopt);
}

Raster Win32SelectionSurface::displayedPixels(const PixelRect& rect) const {
    const RECT area{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    if (!gif_.visible()) return box_.ReadPixels(area);
    // The animation's composed frame as it is on the screen now.
    Raster out;
    SIZE size{};
    const std::vector<uint32_t> all = gif_.readPixels(size);
    if (rect.width <= 0 || rect.height <= 0 || rect.left < 0 || rect.top < 0 || area.right > size.cx ||
        area.bottom > size.cy || all.size() < size_t(size.cx) * size_t(size.cy))
        return out;
    out.width = rect.width;
    out.height = rect.height;
    out.argb.reserve(size_t(rect.width) * size_t(rect.height));
    for (int y = rect.top; y < area.bottom; ++y)
        for (int x = rect.left; x < area.right; ++x) out.argb.push_back(0xFF000000u | all[size_t(y) * size_t(size.cx) + size_t(x)]);
    return out;
}

}  // namespace lumvex::win
