#pragma once
// The selection frame as a record of what is drawn, over a display whose every pixel tells
// where it is, so that a test sees which rectangle was read.
#include <optional>

#include "platform/selection_surface.h"

namespace lumvex::test {

struct FakeSelectionSurface : SelectionSurface {
    struct Frame {
        PixelRect rect;
        bool solid = false;
    };
    std::optional<Frame> frame;  // what is drawn now
    int draws = 0;
    bool unreadable = false;
    mutable std::optional<PixelRect> lastRead;

    // The shown pixel at (x, y) of the image box.
    static std::uint32_t Pixel(int x, int y) {
        return 0xFF000000u | (static_cast<std::uint32_t>(x & 0xFFF) << 12) | static_cast<std::uint32_t>(y & 0xFFF);
    }

    void showFrame(const PixelRect& rect, bool solid) override {
        ++draws;
        frame = Frame{rect, solid};
    }
    void hideFrame() override { frame.reset(); }
    Raster displayedPixels(const PixelRect& r) const override {
        lastRead = r;
        Raster out;
        if (unreadable) return out;
        out.width = r.width;
        out.height = r.height;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) out.argb.push_back(Pixel(r.left + x, r.top + y));
        return out;
    }
};

}  // namespace lumvex::test
